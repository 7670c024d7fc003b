#pragma once

// The connection to a results server. This client never opens one.
namespace DatabaseManager {

// Always false.
bool IsConnected();

} // namespace DatabaseManager

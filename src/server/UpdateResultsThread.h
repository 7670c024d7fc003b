#pragma once

// The task that would bring a quiz's results up to date from the results server. This client
// never talks to a results server, so the task has nothing of its own and runs nothing.
class UpdateResultsThread
{
};

#pragma once

#include <QString>

// What the program tells the student about its vendor: the web site, the contact mail address,
// the address unhandled-error reports go to and the copyright notice. Each is a setting (an
// environment variable, else the settings file); no real vendor is known to this build, so the
// defaults are reserved test names.
namespace VendorSettings {

// PELLIDOR_VENDOR_WEBSITE or "Vendor/WebSite"; default "http://www.brelvox.test".
QString WebSite();
// The contact address of the About window and of the serious-error explanation:
// PELLIDOR_SUPPORT_ADDRESS or "Vendor/SupportAddress"; default "support@brelvox.test".
QString ContactMailAddress();
// The recipient of unhandled-error reports: PELLIDOR_ERROR_REPORT_ADDRESS or
// "Vendor/ErrorReportAddress"; default "bugreports@brelvox.test".
QString ErrorReportAddress();
// The copyright notice, two lines joined by a carriage return: PELLIDOR_COPYRIGHT or
// "Vendor/Copyright" (a "\r" or "\n" in the setting separates the lines).
QString Copyright();

} // namespace VendorSettings

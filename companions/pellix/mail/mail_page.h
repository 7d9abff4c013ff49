#pragma once

#include <string>
#include <string_view>

namespace ravelo::pellix {

// A MIME message as one HTML page that refers to nothing outside itself: sender, recipients, date,
// subject and the names of the attachments, then the body with its pictures. Throws when the bytes
// are no message or its text cannot be shown.
std::string MailPage(std::string_view mail);

// The same of a file, which is read only as far as the page needs it.
std::string MailPageOfFile(const std::string& path);

}  // namespace ravelo::pellix

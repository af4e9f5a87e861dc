// Who makes Vaultmere and where its users find it, as the information panel shows it: build
// settings, so that a distributor names their own maker and addresses.
#pragma once

#include <string>

namespace vm {

std::string ProductMaker();
// The product page; empty when the build has none (no link is shown then).
std::string ProductWebsite();
std::string SupportMail();
// The address that the support link opens: a new mail to SupportMail().
std::string SupportMailLink();

}  // namespace vm

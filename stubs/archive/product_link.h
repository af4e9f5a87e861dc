// The product's web address behind the link of the archive window. It is a build setting
// (VM_PRODUCT_WEBSITE) so that a distributor can point it at their own page.
#pragma once

#ifndef VM_PRODUCT_WEBSITE
#define VM_PRODUCT_WEBSITE "https://www.vaultmere.example/"
#endif

namespace vm::stubs {

inline constexpr char kProductWebsite[] = VM_PRODUCT_WEBSITE;

}  // namespace vm::stubs

#include "app/product_info.h"

namespace vm {

std::string ProductMaker() {
  return VM_PRODUCT_MAKER;
}

std::string ProductWebsite() {
  return VM_PRODUCT_WEBSITE;
}

std::string SupportMail() {
  return VM_SUPPORT_MAIL;
}

std::string SupportMailLink() {
  return "mailto:" + SupportMail();
}

}  // namespace vm

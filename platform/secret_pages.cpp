#include "platform/secret_memory.h"

#include "base/secret_memory.h"

namespace vm::platform {
namespace {

// Never destroyed: the secrets of static objects may be released after main.
SecretPages& ProcessPages() {
  static SecretPages* pages = new SecretPages(SystemPageBackend(), kSecretMemoryLimit);
  return *pages;
}

}  // namespace

void GuardSecretMemory() {
  ProcessPages();
  SecretMemory::Install(
      [](const void* data, std::size_t size) { ProcessPages().Protect(data, size); },
      [](const void* data, std::size_t size) { ProcessPages().Release(data, size); });
}

SecretPages::SecretPages(SecretPageBackend& backend, std::size_t limit)
    : backend_(backend), limit_(limit), pageSize_(backend.PageSize()) {}

std::uintptr_t SecretPages::FirstPage(const void* data) const {
  return reinterpret_cast<std::uintptr_t>(data) / pageSize_ * pageSize_;
}

std::uintptr_t SecretPages::EndPage(const void* data, std::size_t size) const {
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + size;
  return (end + pageSize_ - 1) / pageSize_ * pageSize_;
}

void SecretPages::Protect(const void* data, std::size_t size) {
  if (size == 0) return;
  std::lock_guard lock(mutex_);
  for (std::uintptr_t page = FirstPage(data); page < EndPage(data, size); page += pageSize_) {
    Page& entry = pages_[page];
    if (entry.secrets++ > 0 || held_ + pageSize_ > limit_) continue;
    entry.held = true;
    held_ += pageSize_;
    entry.locked = backend_.Lock(reinterpret_cast<const void*>(page), pageSize_);
    if (entry.locked) locked_ += pageSize_;
  }
}

void SecretPages::Release(const void* data, std::size_t size) {
  if (size == 0) return;
  std::lock_guard lock(mutex_);
  for (std::uintptr_t page = FirstPage(data); page < EndPage(data, size); page += pageSize_) {
    const auto found = pages_.find(page);
    if (found == pages_.end() || --found->second.secrets > 0) continue;
    if (found->second.held) {
      backend_.Unlock(reinterpret_cast<const void*>(page), pageSize_);
      held_ -= pageSize_;
    }
    if (found->second.locked) locked_ -= pageSize_;
    pages_.erase(found);
  }
}

std::size_t SecretPages::heldBytes() const {
  std::lock_guard lock(mutex_);
  return held_;
}

std::size_t SecretPages::lockedBytes() const {
  std::lock_guard lock(mutex_);
  return locked_;
}

}  // namespace vm::platform

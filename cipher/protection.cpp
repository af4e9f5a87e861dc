#include "cipher/protection.h"

namespace vm {

TProtection::TProtection(TProtection* protection) {
  SetProtection(protection);
}

TProtection::~TProtection() {
  if (FProtection != nullptr) FProtection->Release();
}

int32_t TProtection::AddRef() {
  return ++FRefCount;
}

int32_t TProtection::Release() {
  if (--FRefCount > 0) return FRefCount;
  delete this;
  return 0;
}

void TProtection::SetProtection(TProtection* value) {
  if (value == FProtection) return;
  for (TProtection* p = value; p != nullptr; p = p->FProtection) {
    if (p == this) throw EProtection("Circular Protection detected, Protection Object is invalid.");
  }
  if (value != nullptr) value->AddRef();
  TProtection* old = FProtection;
  FProtection = value;
  if (old != nullptr) old->Release();
}

void TProtection::CodeBuffer(void* buffer, int32_t size, TPAction action) {
  if (action == paDecode) {
    if (FProtection != nullptr) FProtection->CodeBuffer(buffer, size, action);
    CodeOwn(buffer, size, action);
  } else {
    CodeOwn(buffer, size, action);
    if (FProtection != nullptr) FProtection->CodeBuffer(buffer, size, action);
  }
}

void TProtection::CodeOwn(void* buffer, int32_t size, TPAction action) {
  if (!FActions.Contains(action)) return;
  BeginCoding(action);
  CodeChunk(buffer, size, action);
  EndCoding(action);
}

void TProtection::BeginCoding(TPAction) {}
void TProtection::EndCoding(TPAction) {}
void TProtection::CodeChunk(void*, int32_t, TPAction) {}

}  // namespace vm

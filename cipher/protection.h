// TProtection: the reference-counted base of the cipher and hash families. Protection objects
// can be chained; CodeBuffer runs an action through the whole chain.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/exception.h"

namespace vm {

enum TPAction : uint8_t { paEncode, paDecode, paScramble, paCalc, paWipe };

// A set of TPAction values.
class TPActions {
 public:
  constexpr TPActions() = default;
  constexpr TPActions(std::initializer_list<TPAction> actions) {
    for (TPAction a : actions) bits_ |= Bit(a);
  }
  static constexpr TPActions All() { return {paEncode, paDecode, paScramble, paCalc, paWipe}; }

  constexpr bool Contains(TPAction a) const { return (bits_ & Bit(a)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TPActions, TPActions) = default;

 private:
  static constexpr uint8_t Bit(TPAction a) { return static_cast<uint8_t>(1u << a); }
  uint8_t bits_ = 0;
};

// Raised when a protection chain would become a circle.
class EProtection : public Exception {
 public:
  using Exception::Exception;
};

class TProtection {
 public:
  // Chains `protection` behind the new object (counted, see SetProtection).
  explicit TProtection(TProtection* protection = nullptr);
  // Releases the chained protection object.
  virtual ~TProtection();

  TProtection(const TProtection&) = delete;
  TProtection& operator=(const TProtection&) = delete;

  // Reference counting. Only objects made with `new` may be counted. Release frees the object
  // when the count falls to 0 or below, so Release on an object that nobody counted frees it
  // directly; an uncounted object may also simply be deleted by its owner. Both return the new
  // count (Release returns 0 once the object is gone).
  int32_t AddRef();
  int32_t Release();
  int32_t RefCount() const { return FRefCount; }

  virtual const char* ClassName() const { return "TProtection"; }

  // The next object of the chain, or null. Setting it counts the new object and releases the
  // old one; a value whose chain leads back to this object raises EProtection and changes
  // nothing.
  TProtection* Protection() const { return FProtection; }
  void SetProtection(TProtection* value);

  // The actions this object takes part in; all of them for a new object.
  TPActions Actions() const { return FActions; }
  void SetActions(TPActions actions) { FActions = actions; }

  // Codes `size` bytes in place with `action` through the chain: this object first and then
  // the chained one, except for paDecode, which runs the chain backwards so that it undoes
  // paEncode. Each object takes part only when its Actions contain `action`.
  virtual void CodeBuffer(void* buffer, int32_t size, TPAction action);

 protected:
  // The chained coding protocol of one object: BeginCoding, any number of CodeChunk calls,
  // EndCoding. The base does nothing.
  virtual void BeginCoding(TPAction action);
  virtual void EndCoding(TPAction action);
  virtual void CodeChunk(void* buffer, int32_t size, TPAction action);

 private:
  void CodeOwn(void* buffer, int32_t size, TPAction action);

  TProtection* FProtection = nullptr;
  TPActions FActions = TPActions::All();
  int32_t FRefCount = 0;
};

}  // namespace vm

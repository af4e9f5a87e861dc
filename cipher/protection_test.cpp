#include "cipher/protection.h"

#include <gtest/gtest.h>

#include <vector>

#include "cipher/md4.h"
#include "cipher/rijndael.h"
#include "cipher/test_support.h"

namespace vm {
namespace {

// Counts its own destruction.
class Probe : public TProtection {
 public:
  explicit Probe(int* destroyed, TProtection* next = nullptr)
      : TProtection(next), destroyed_(destroyed) {}
  ~Probe() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(TProtection, ReferenceCounting) {
  int destroyed = 0;
  Probe* p = new Probe(&destroyed);
  EXPECT_EQ(p->AddRef(), 1);
  EXPECT_EQ(p->AddRef(), 2);
  EXPECT_EQ(p->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_EQ(destroyed, 1);

  // Nobody counted it: Release frees it directly.
  (new Probe(&destroyed))->Release();
  EXPECT_EQ(destroyed, 2);
}

TEST(TProtection, ChainCountsAndReleases) {
  int destroyed = 0;
  Probe* tail = new Probe(&destroyed);
  {
    Probe head(&destroyed, tail);
    EXPECT_EQ(head.Protection(), tail);
    EXPECT_EQ(tail->RefCount(), 1);

    Probe* other = new Probe(&destroyed);
    head.SetProtection(other);  // releases tail, which nobody else counted
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(other->RefCount(), 1);
  }
  EXPECT_EQ(destroyed, 3);  // head and, through it, other
}

TEST(TProtection, CircularChainIsRefused) {
  int destroyed = 0;
  Probe* a = new Probe(&destroyed);
  Probe* b = new Probe(&destroyed, a);
  Probe* c = new Probe(&destroyed, b);  // c -> b -> a
  try {
    a->SetProtection(c);
    ADD_FAILURE() << "no exception";
  } catch (const EProtection& e) {
    EXPECT_STREQ(e.what(), "Circular Protection detected, Protection Object is invalid.");
  }
  EXPECT_THROW(b->SetProtection(b), EProtection);
  // Nothing changed: the chain and its counts are as before.
  EXPECT_EQ(a->Protection(), nullptr);
  EXPECT_EQ(b->Protection(), a);
  EXPECT_EQ(c->RefCount(), 0);
  EXPECT_EQ(b->RefCount(), 1);
  delete c;
  EXPECT_EQ(destroyed, 3);
}

// Encoding runs the chain front to back, decoding back to front, so layered ciphers undo
// each other; an object whose actions lack the action is skipped.
TEST(TProtection, CodeBufferThroughChain) {
  const std::vector<uint8_t> plain = cipher_test::Sequence(40, 5);
  auto* inner = new TCipher_Rijndael("inner");
  TCipher_Rijndael outer("outer", inner);

  std::vector<uint8_t> data = plain;
  outer.CodeBuffer(data.data(), 40, paEncode);
  std::vector<uint8_t> expected = plain;
  TCipher_Rijndael first("outer"), second("inner");
  first.EncodeBuffer(expected.data(), expected.data(), 40);
  second.EncodeBuffer(expected.data(), expected.data(), 40);
  EXPECT_EQ(data, expected);

  outer.CodeBuffer(data.data(), 40, paDecode);
  EXPECT_EQ(data, plain);

  inner->SetActions({paDecode});
  outer.CodeBuffer(data.data(), 40, paEncode);
  TCipher_Rijndael alone("outer");
  std::vector<uint8_t> outerOnly = plain;
  alone.EncodeBuffer(outerOnly.data(), outerOnly.data(), 40);
  EXPECT_EQ(data, outerOnly);
  EXPECT_FALSE(inner->Actions().Contains(paEncode));
}

TEST(TProtection, CipherReleasesItsHash) {
  int destroyed = 0;
  auto* probe = new Probe(&destroyed);
  {
    TCipher_Rijndael cipher("pw");
    cipher.Hash()->SetProtection(probe);
    probe->AddRef();
    EXPECT_EQ(probe->RefCount(), 2);
    cipher.SetHashClass(&HashClassOf<THash_MD4>);  // the old hash object goes
    EXPECT_EQ(probe->RefCount(), 1);
  }
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace vm

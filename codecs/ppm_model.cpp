#include "codecs/ppm_model.h"

namespace vm::ppm {

namespace {

constexpr uint16_t kBinEscapeInit[16] = {15581, 7999,  22975, 18675, 24571, 21829, 25553, 23965,
                                         25761, 23228, 26162, 24657, 26870, 21659, 27594, 15024};

// A found state below this frequency also raises the same symbol in the suffix context...
constexpr uint32_t kSuffixUpdateLimit = kMaxFreq / 4;
// ...by 2 while that state lies below this one.
constexpr uint32_t kSuffixRaiseLimit = 108;

}  // namespace

Model::Model(Heap& heap, int maxOrder)
    : heap_(heap), base_(heap.At<uint8_t>(0)), maxOrder_(maxOrder) {}

void Model::Reset() {
  heap_.Restart();

  Context* root = Ctx(heap_.TakeContextUnit());
  root->symbolCount = 256;
  root->freqSum = 257;
  root->suffix = 0;
  root->states = heap_.TakeUnits(256 / 2);
  State* rootStates = StatesOf(root);
  for (int i = 0; i < 256; ++i) {
    rootStates[i].symbol = static_cast<uint8_t>(i);
    rootStates[i].freq = 1;
    rootStates[i].SetSuccessor(0);
  }
  lastHit_ = 0;
  orderGap_ = 1;

  // A chain of contexts as if the data were preceded by symbols 0; its deepest node is the
  // pending node that learns the first symbol.
  State* s = &rootStates[0];
  Context* previous = root;
  Context* node = nullptr;
  for (int depth = 1;; ++depth) {
    const uint32_t ref = heap_.TakeContextUnit();
    node = Ctx(ref);
    s->SetSuccessor(ref);
    node->symbolCount = 1;
    node->suffix = heap_.RefOf(previous);
    if (depth == maxOrder_) break;
    s = node->OnlyState();
    s->symbol = 0;
    s->freq = 1;
    previous = node;
  }
  node->symbolCount = 0;
  pending_ = heap_.RefOf(node);
  cur_ = top_ = Ctx(node->suffix);

  for (int i = 0; i < 128; ++i) {
    for (int k = 0; k < 16; ++k) {
      binProb_[i][k] = static_cast<uint16_t>(kBinaryTotal - kBinEscapeInit[k] / (i + 2));
    }
  }
  for (int r = 0; r < 43; ++r) {
    for (SeeCell& cell : see_[r]) {
      cell.shift = 3;
      cell.sum = static_cast<uint16_t>((4 * r + 10) * 8);
      cell.count = 3;
    }
  }
  dummySee_.shift = 7;
  std::memset(symbolMask_, 0, sizeof symbolMask_);
  maskStamp_ = 1;
}

State* Model::FindState(Context* c, uint8_t symbol) {
  State* s = StatesOf(c);
  for (State* end = s + c->symbolCount; s != end; ++s) {
    if (s->symbol == symbol) return s;
  }
  broken_ = true;
  return nullptr;
}

void Model::HalveFrequencies(Context* x) {
  State* const first = StatesOf(x);
  for (State* s = hit_; s != first; --s) SwapStates(s, s - 1);

  first->freq = static_cast<uint8_t>(first->freq + 4);
  x->freqSum = static_cast<uint16_t>(x->freqSum + 4);
  uint32_t escape = x->freqSum - first->freq;
  const uint32_t adder = orderGap_ != 0 ? 1 : 0;
  first->freq = static_cast<uint8_t>((first->freq + adder) >> 1);
  x->freqSum = first->freq;

  const int oldCount = x->symbolCount;
  for (int i = 1; i < oldCount; ++i) {
    State* s = first + i;
    escape -= s->freq;
    s->freq = static_cast<uint8_t>((s->freq + adder) >> 1);
    x->freqSum = static_cast<uint16_t>(x->freqSum + s->freq);
    if (s->freq > s[-1].freq) {
      const State moved = *s;
      State* t = s;
      do {
        t[0] = t[-1];
        --t;
      } while (t != first && moved.freq > t[-1].freq);
      *t = moved;
    }
  }

  if (first[oldCount - 1].freq == 0) {
    int zeros = 0;
    for (int i = oldCount - 1; first[i].freq == 0; --i) ++zeros;
    escape += zeros;
    x->symbolCount = static_cast<uint16_t>(oldCount - zeros);
    if (x->symbolCount == 1) {
      State only = *first;
      do {
        only.freq = static_cast<uint8_t>(only.freq - (only.freq >> 1));
        escape >>= 1;
      } while (escape > 1);
      heap_.ReturnUnits(x->states, (oldCount + 1) >> 1);
      *x->OnlyState() = only;
      hit_ = x->OnlyState();
      return;
    }
  }

  x->freqSum = static_cast<uint16_t>(x->freqSum + escape - (escape >> 1));
  const uint32_t oldUnits = (oldCount + 1) >> 1;
  const uint32_t newUnits = (x->symbolCount + 1) >> 1;
  if (oldUnits != newUnits) x->states = heap_.ShrinkStates(x->states, oldUnits, newUnits);
  hit_ = StatesOf(x);
}

void Model::LearnSymbol() {
  if (!LearnSymbolOrFail()) {
    Reset();
    ++restarts_;
    // The coding loop sees the stamp at 0, restarts it at 1 and clears the masks.
    maskStamp_ = 0;
  }
}

bool Model::LearnSymbolOrFail() {
  const State found = *hit_;
  State* suffixState = nullptr;

  if (found.freq < kSuffixUpdateLimit && cur_->suffix != 0) {
    Context* u = Ctx(cur_->suffix);
    if (u->symbolCount == 1) {
      suffixState = u->OnlyState();
      if (suffixState->freq < 32) ++suffixState->freq;
    } else {
      State* const first = StatesOf(u);
      suffixState = FindState(u, found.symbol);
      if (suffixState == nullptr) return true;
      if (suffixState != first && suffixState[0].freq >= suffixState[-1].freq) {
        SwapStates(suffixState, suffixState - 1);
        --suffixState;
      }
      if (suffixState->freq < kSuffixRaiseLimit) {
        suffixState->freq = static_cast<uint8_t>(suffixState->freq + 2);
        u->freqSum = static_cast<uint16_t>(u->freqSum + 2);
      }
    }
  }

  if (orderGap_ == 0) {
    if (!MakeSuccessors(Successors::kSkipOwnSuffix, nullptr)) return false;
    cur_ = top_ = Ctx(found.Successor());
    return true;
  }

  --orderGap_;
  uint32_t next;
  Successors laterMode;
  if (orderGap_ == 0) {
    next = found.Successor();
    laterMode = Successors::kFromSuffixes;
  } else {
    next = heap_.TakeContextUnit();
    if (next == 0) return false;
    Ctx(next)->symbolCount = 0;
    laterMode = Successors::kWithHit;
  }

  Context* pendingNode = Ctx(pending_);
  if (pendingNode->symbolCount == 0) {
    pendingNode->OnlyState()->symbol = found.symbol;
    pendingNode->OnlyState()->SetSuccessor(next);
  }

  // A binary current context reads its inline state's bytes as the frequency sum here.
  const uint32_t ns = cur_->symbolCount;
  const uint32_t s0 = cur_->freqSum - ns - (found.freq - 1u);

  for (Context* c = top_; c != cur_; c = Ctx(c->suffix)) {
    const uint32_t k = c->symbolCount;
    if (k != 1) {
      if ((k & 1) == 0) {
        const uint32_t grown = heap_.GrowStates(c->states, k / 2);
        if (grown == 0) return false;
        c->states = grown;
      }
      const uint32_t raise =
          (2 * k < ns ? 1u : 0u) + (4 * k <= ns && c->freqSum <= 8 * k ? 2u : 0u);
      c->freqSum = static_cast<uint16_t>(c->freqSum + raise);
    } else {
      const uint32_t array = heap_.TakeUnits(1);
      if (array == 0) return false;
      State* s = reinterpret_cast<State*>(base_ + array);
      *s = *c->OnlyState();
      c->states = array;
      s->freq = static_cast<uint8_t>(s->freq < 30 ? s->freq * 2 : 120);
      c->freqSum = static_cast<uint16_t>(s->freq + initEscape_ + (ns > 3 ? 1 : 0));
    }

    const uint32_t cf = 2u * found.freq * (c->freqSum + 6u);
    const uint32_t sf = s0 + c->freqSum;
    uint32_t g;
    if (cf < 6 * sf) {
      g = 1 + (cf > sf ? 1 : 0) + (cf >= 4 * sf ? 1 : 0);
      c->freqSum = static_cast<uint16_t>(c->freqSum + 3);
    } else {
      g = 4 + (cf >= 9 * sf ? 1 : 0) + (cf >= 12 * sf ? 1 : 0) + (cf >= 15 * sf ? 1 : 0);
      c->freqSum = static_cast<uint16_t>(c->freqSum + g);
    }
    State* added = StatesOf(c) + k;
    added->symbol = found.symbol;
    added->freq = static_cast<uint8_t>(g);
    added->SetSuccessor(next);
    c->symbolCount = static_cast<uint16_t>(k + 1);
  }

  if (found.Successor() != 0) {
    if (Ctx(found.Successor())->symbolCount == 0 && !MakeSuccessors(laterMode, suffixState)) {
      return false;
    }
    cur_ = Ctx(hit_->Successor());
  } else {
    hit_->SetSuccessor(next);
    ++orderGap_;
  }
  top_ = cur_;
  pending_ = next;
  return true;
}

bool Model::MakeSuccessors(Successors mode, State* start) {
  Context* c = cur_;
  const uint32_t up = hit_->Successor();
  const uint8_t symbol = hit_->symbol;
  State* stack[kMaxOrder + 1];
  int depth = 0;

  bool walk = true;
  if (mode == Successors::kWithHit) {
    stack[depth++] = hit_;
    if (c->suffix == 0) walk = false;
  } else if (mode == Successors::kSkipOwnSuffix) {
    c = Ctx(c->suffix);
  }

  if (walk) {
    State* s = start;
    if (s != nullptr) c = Ctx(c->suffix);
    for (;;) {
      if (s == nullptr) {
        c = Ctx(c->suffix);
        s = c->symbolCount == 1 ? c->OnlyState() : FindState(c, symbol);
        if (s == nullptr) return true;
      }
      if (s->Successor() != up) {
        c = Ctx(s->Successor());
        break;
      }
      if (depth == kMaxOrder + 1) {
        broken_ = true;
        return true;
      }
      stack[depth++] = s;
      if (c->suffix == 0) break;
      s = nullptr;
    }
  }

  State* upState = Ctx(up)->OnlyState();
  if (c->symbolCount != 1) {
    const State* s = FindState(c, upState->symbol);
    if (s == nullptr) return true;
    const uint32_t cf = s->freq - 1u;
    const uint32_t s0 = c->freqSum - c->symbolCount - cf;
    if (2 * cf <= s0) {
      upState->freq = static_cast<uint8_t>(1 + (5 * cf > s0 ? 1 : 0));
    } else if (s0 != 0) {
      upState->freq = static_cast<uint8_t>(1 + (2 * cf + 3 * s0 - 1) / (2 * s0));
    } else {
      broken_ = true;
      return true;
    }
  } else {
    upState->freq = c->OnlyState()->freq;
  }

  while (depth > 0) {
    State* t = stack[--depth];
    const uint32_t ref = heap_.TakeContextUnit();
    if (ref == 0) return false;
    t->SetSuccessor(ref);
    Context* n = Ctx(ref);
    n->symbolCount = 1;
    n->suffix = heap_.RefOf(c);
    *n->OnlyState() = *upState;
    c = n;
  }

  if (orderGap_ == 0) {
    Context* upContext = Ctx(up);
    upContext->symbolCount = 1;
    upContext->suffix = heap_.RefOf(c);
  }
  return true;
}

}  // namespace vm::ppm

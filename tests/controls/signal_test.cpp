// TSignal and TConnection: every subscriber called in order, a subscription that ends with its
// connection, disconnecting and connecting while an emit is under way, connections that move,
// signals that go first, and emits that allocate nothing.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "counting_new.h"
#include "change_signal.h"

namespace {

// A signal and a log of which subscriber heard what.
class SignalTest : public testing::Test {
 protected:
  TConnection Log(char name) {
    return Signal.Connect([this, name](int value) { Heard += name + std::to_string(value) + " "; });
  }

  TSignal<int> Signal;
  std::string Heard;
};

TEST_F(SignalTest, EverySubscriberIsCalledInTheOrderItConnected) {
  const TConnection a = Log('a');
  const TConnection b = Log('b');
  const TConnection c = Log('c');
  Signal.Emit(1);
  Signal.Emit(2);
  EXPECT_EQ(Heard, "a1 b1 c1 a2 b2 c2 ");
}

TEST_F(SignalTest, DestroyingTheConnectionEndsTheSubscription) {
  const TConnection a = Log('a');
  {
    const TConnection b = Log('b');
    EXPECT_TRUE(b.Connected());
    Signal.Emit(1);
  }
  Signal.Emit(2);
  EXPECT_EQ(Heard, "a1 b1 a2 ");
  EXPECT_FALSE(Signal.Empty());
}

TEST_F(SignalTest, DisconnectEndsItAtOnceAndOnlyOnce) {
  TConnection a = Log('a');
  TConnection b = Log('b');
  a.Disconnect();
  EXPECT_FALSE(a.Connected());
  a.Disconnect();  // nothing left to end
  Signal.Emit(1);
  b.Disconnect();
  Signal.Emit(2);
  EXPECT_EQ(Heard, "b1 ");
  EXPECT_TRUE(Signal.Empty());
}

TEST_F(SignalTest, AnEmitWithNobodyConnectedDoesNothing) {
  EXPECT_TRUE(Signal.Empty());
  Signal.Emit(1);
  { const TConnection gone = Log('a'); }
  Signal.Emit(2);
  EXPECT_EQ(Heard, "");
}

// A subscriber that ends its own subscription is still called to the end and never again; the
// ones after it are called as usual.
TEST_F(SignalTest, ASubscriberMayDisconnectItselfWhileCalled) {
  TConnection self;
  std::string captured = "kept";
  self = Signal.Connect([this, &self, captured](int value) {
    self.Disconnect();
    Heard += "self" + std::to_string(value) + "(" + captured + ") ";  // its captures still live
  });
  const TConnection after = Log('b');
  Signal.Emit(1);
  Signal.Emit(2);
  EXPECT_EQ(Heard, "self1(kept) b1 b2 ");
}

// Disconnecting one not yet called skips it in this very emit; one already called hears the
// emit and no later one.
TEST_F(SignalTest, ASubscriberMayDisconnectOthersWhileCalled) {
  TConnection first = Log('a');
  TConnection last;
  const TConnection middle = Signal.Connect([&](int value) {
    Heard += "m" + std::to_string(value) + " ";
    first.Disconnect();
    last.Disconnect();
  });
  last = Log('c');
  Signal.Emit(1);
  Signal.Emit(2);
  EXPECT_EQ(Heard, "a1 m1 m2 ");
}

TEST_F(SignalTest, OneConnectedWhileAnEmitIsUnderWayHearsTheNextEmit) {
  std::vector<TConnection> added;
  const TConnection adder = Signal.Connect([&](int value) {
    // Enough new ones to make the subscribers' storage grow under the running call.
    for (int i = 0; i < 20 && value == 1; ++i) added.push_back(Log('n'));
    Heard += "adder" + std::to_string(value) + " ";
  });
  Signal.Emit(1);
  EXPECT_EQ(Heard, "adder1 ");
  Heard.clear();
  Signal.Emit(2);
  std::string expected = "adder2 ";
  for (int i = 0; i < 20; ++i) expected += "n2 ";
  EXPECT_EQ(Heard, expected);
}

// A subscriber may emit again; what is disconnected in the inner emit is gone for the rest of
// the outer one too.
TEST_F(SignalTest, AnEmitInsideAnEmit) {
  TConnection last;
  const TConnection outer = Signal.Connect([&](int value) {
    Heard += "o" + std::to_string(value) + " ";
    if (value == 1) Signal.Emit(2);
  });
  const TConnection ender = Signal.Connect([&](int value) {
    if (value == 2) last.Disconnect();
  });
  last = Log('c');
  Signal.Emit(1);
  EXPECT_EQ(Heard, "o1 o2 ");
  EXPECT_FALSE(last.Connected());
}

TEST_F(SignalTest, ASubscriberThatThrowsLeavesTheSignalWorking) {
  TConnection dropped = Log('x');
  const TConnection thrower = Signal.Connect([&](int value) {
    dropped.Disconnect();
    if (value == 1) throw std::runtime_error("from a subscriber");
  });
  const TConnection after = Log('b');
  EXPECT_THROW(Signal.Emit(1), std::runtime_error);
  Signal.Emit(2);
  EXPECT_EQ(Heard, "x1 b2 ");
}

TEST_F(SignalTest, AMovedConnectionKeepsTheSubscription) {
  TConnection original = Log('a');
  TConnection moved = std::move(original);
  EXPECT_FALSE(original.Connected());
  EXPECT_TRUE(moved.Connected());
  { TConnection destroyedEmpty = std::move(original); }  // ends nothing
  Signal.Emit(1);

  std::vector<TConnection> held;
  held.push_back(std::move(moved));
  held.push_back(Log('b'));
  held.reserve(100);  // the vector moves them again
  Signal.Emit(2);
  EXPECT_EQ(Heard, "a1 a2 b2 ");
}

TEST_F(SignalTest, AssigningToAConnectionEndsItsOldSubscription) {
  TConnection slot = Log('a');
  slot = Log('b');
  Signal.Emit(1);
  slot = TConnection();
  Signal.Emit(2);
  EXPECT_EQ(Heard, "b1 ");
  EXPECT_TRUE(Signal.Empty());
}

TEST(SignalLifetime, ASignalMayGoBeforeItsConnections) {
  TConnection kept;
  TConnection disconnectedLater;
  int heard = 0;
  {
    TSignal<> signal;
    kept = signal.Connect([&] { ++heard; });
    disconnectedLater = signal.Connect([&] { ++heard; });
    signal.Emit();
  }
  EXPECT_FALSE(kept.Connected());
  disconnectedLater.Disconnect();
  TConnection moved = std::move(kept);
  EXPECT_EQ(heard, 2);
}

// A subscriber that destroys the signal's owner ends the emit: nobody after it is called.
TEST(SignalLifetime, ASubscriberMayDestroyTheSignal) {
  auto signal = std::make_unique<TSignal<>>();
  int later = 0;
  const TConnection destroyer = signal->Connect([&] { signal.reset(); });
  const TConnection after = signal->Connect([&] { ++later; });
  signal->Emit();
  EXPECT_EQ(signal, nullptr);
  EXPECT_EQ(later, 0);
}

TEST(SignalAllocation, EmitsAllocateNothing) {
  TSignal<const std::string&> signal;
  const std::string text(100, 'x');  // longer than a string keeps inside itself
  std::size_t before = AllocationCount();
  for (int i = 0; i < 100; ++i) signal.Emit(text);
  EXPECT_EQ(AllocationCount() - before, 0u) << "with nobody connected";

  size_t total = 0;
  const TConnection a = signal.Connect([&](const std::string& heard) { total += heard.size(); });
  const TConnection b = signal.Connect([&](const std::string& heard) { total += heard.size(); });
  before = AllocationCount();
  for (int i = 0; i < 100; ++i) signal.Emit(text);
  EXPECT_EQ(AllocationCount() - before, 0u) << "with two subscribers";
  EXPECT_EQ(total, 2u * 100u * text.size());
}

}  // namespace

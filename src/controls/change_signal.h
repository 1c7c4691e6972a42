#pragma once
// TSignal: what a control or the form calls when something changes, with any number of
// subscribers. Connect hands back a TConnection that unsubscribes when it is destroyed, so a view
// that keeps its connections as members unhooks itself by going away, and a second subscriber
// never replaces the first. Subscribers are called in the order they connected. While being
// called, a subscriber may disconnect itself or any other (one not yet called is then skipped)
// and may connect new ones (called from the next emit on). A signal that nobody has connected
// to holds no storage: emitting it tests one pointer and allocates nothing, and neither does an
// emit to subscribers. Written here rather than taken from a signal library: the core knows no
// toolkit, runs on one thread, and emits at every write of a field, where a thread-safe
// library's lock and copy of the subscriber list at each emit would be paid for nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace signal_detail {

// What a connection reaches its signal's subscribers through, whatever the signal's arguments.
class TSubscribers {
 public:
  virtual void Disconnect(uint64_t id) = 0;

 protected:
  ~TSubscribers() = default;
};

}  // namespace signal_detail

// One subscription. Move-only; destroying it, assigning another to it or Disconnect ends the
// subscription. It may outlive its signal: then there is nothing left to end.
class [[nodiscard]] TConnection {
 public:
  TConnection() = default;
  TConnection(TConnection&& other) noexcept : FSubscribers(std::move(other.FSubscribers)), FId(other.FId) {}
  TConnection& operator=(TConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      FSubscribers = std::move(other.FSubscribers);
      FId = other.FId;
    }
    return *this;
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  ~TConnection() { Disconnect(); }

  void Disconnect() {
    if (const std::shared_ptr<signal_detail::TSubscribers> subscribers = FSubscribers.lock()) {
      subscribers->Disconnect(FId);
    }
    FSubscribers.reset();
  }
  // False once disconnected, moved from, or when the signal is gone.
  bool Connected() const { return !FSubscribers.expired(); }

 private:
  template <class...>
  friend class TSignal;
  TConnection(std::weak_ptr<signal_detail::TSubscribers> subscribers, uint64_t id)
      : FSubscribers(std::move(subscribers)), FId(id) {}

  std::weak_ptr<signal_detail::TSubscribers> FSubscribers;
  uint64_t FId = 0;
};

template <class... Args>
class TSignal {
 public:
  using Slot = std::function<void(Args...)>;

  TSignal() = default;
  TSignal(const TSignal&) = delete;
  TSignal& operator=(const TSignal&) = delete;
  // Its connections stay behind, connected to nothing; an emit under way calls nobody more.
  ~TSignal() {
    if (FList) FList->DisconnectAll();
  }

  TConnection Connect(Slot slot) {
    if (!FList) FList = std::make_shared<TList>();
    return TConnection(FList, FList->Add(std::move(slot)));
  }

  // Calls every subscriber connected when the emit starts and still connected when its turn
  // comes.
  void Emit(Args... args) {
    if (!FList || FList->Entries.empty()) return;
    // Held for the emit, so that a subscriber that destroys the signal's owner ends no call
    // under way.
    const std::shared_ptr<TList> list = FList;
    list->Call(args...);
  }

  // Nobody is connected.
  bool Empty() const { return !FList || FList->Connected == 0; }

 private:
  struct TEntry {
    uint64_t Id;
    Slot Call;
    bool Live;
  };

  class TList final : public signal_detail::TSubscribers {
   public:
    uint64_t Add(Slot slot) {
      // Each entry has storage of its own: a subscriber connected during an emit may grow the
      // vector, and must not move the one being called.
      Entries.push_back(std::make_unique<TEntry>(TEntry{++FLastId, std::move(slot), true}));
      ++Connected;
      return FLastId;
    }

    void Call(Args... args) {
      TDepth depth(*this);
      const size_t count = Entries.size();
      for (size_t i = 0; i < count; ++i) {
        TEntry& entry = *Entries[i];
        if (entry.Live) entry.Call(args...);
      }
    }

    void Disconnect(uint64_t id) override {
      for (size_t i = 0; i < Entries.size(); ++i) {
        TEntry& entry = *Entries[i];
        if (entry.Id != id || !entry.Live) continue;
        entry.Live = false;
        --Connected;
        // While an emit is under way the entry may be the one running: it goes when the emit ends.
        if (FDepth == 0) Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }

    void DisconnectAll() {
      for (const std::unique_ptr<TEntry>& entry : Entries) entry->Live = false;
      Connected = 0;
      if (FDepth == 0) Entries.clear();
    }

    std::vector<std::unique_ptr<TEntry>> Entries;
    size_t Connected = 0;

   private:
    // Counts the emits under way (a subscriber may emit again) and sweeps out the entries
    // disconnected meanwhile once the outermost one ends, also when a subscriber throws.
    struct TDepth {
      explicit TDepth(TList& list) : List(list) { ++List.FDepth; }
      ~TDepth() {
        if (--List.FDepth == 0 && List.Connected != List.Entries.size()) {
          std::erase_if(List.Entries, [](const std::unique_ptr<TEntry>& entry) { return !entry->Live; });
        }
      }
      TList& List;
    };

    uint64_t FLastId = 0;
    int FDepth = 0;
  };

  std::shared_ptr<TList> FList;
};

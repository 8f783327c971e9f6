#pragma once
// An intrusive doubly linked list. Each element keeps one TLink per list it
// can be in, so that it unlinks itself in constant time and joining a list
// never allocates. Iteration with ForEach survives the removal (or deletion)
// of any element, the current one included, from inside the loop.

#include <cstddef>

namespace vantor {

template <class T> class TList;

template <class T> class TLink {
  public:
    TLink() = default;
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    ~TLink() { Unlink(); }

    bool Linked() const { return list_ != nullptr; }
    T* Value() const { return value_; }
    TLink* Next() const { return next_; }
    TLink* Prev() const { return prev_; }
    TList<T>* List() const { return list_; }
    void Unlink() {
        if (list_) list_->Remove(*this);
    }

  private:
    friend class TList<T>;
    T* value_ = nullptr;
    TLink* prev_ = nullptr;
    TLink* next_ = nullptr;
    TList<T>* list_ = nullptr;
};

template <class T> class TList {
  public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() { Clear(); }

    bool Empty() const { return head_ == nullptr; }
    int Count() const { return count_; }
    TLink<T>* First() const { return head_; }
    TLink<T>* Last() const { return tail_; }
    T* FirstValue() const { return head_ ? head_->value_ : nullptr; }

    // Links the node (taking it out of any list it was in) at the front.
    void AddFirst(TLink<T>& link, T* value) {
        link.Unlink();
        Attach(link, value, nullptr, head_);
    }
    void AddLast(TLink<T>& link, T* value) {
        link.Unlink();
        Attach(link, value, tail_, nullptr);
    }
    void Remove(TLink<T>& link) {
        if (link.list_ != this) return;
        for (Cursor* c = cursors_; c; c = c->outer)
            if (c->next == &link) c->next = link.next_;
        (link.prev_ ? link.prev_->next_ : head_) = link.next_;
        (link.next_ ? link.next_->prev_ : tail_) = link.prev_;
        link.prev_ = link.next_ = nullptr;
        link.list_ = nullptr;
        link.value_ = nullptr;
        --count_;
    }
    void Clear() {
        while (head_)
            Remove(*head_);
    }

    // Calls f(value) for every element in order.
    template <class F> void ForEach(F&& f) {
        ForEachLink([&](TLink<T>& link) { f(link.value_); });
    }
    // Calls f(link) for every element in order.
    template <class F> void ForEachLink(F&& f) {
        CursorScope scope(*this);
        while (TLink<T>* n = scope.cursor.next) {
            scope.cursor.next = n->next_;
            f(*n);
        }
    }

  private:
    // The next node of a running iteration; Remove moves it past a removed node.
    struct Cursor {
        TLink<T>* next;
        Cursor* outer;
    };
    // GCC 12 takes the registration for a dangling pointer; the destructor
    // takes it back before the cursor goes.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    struct CursorScope {
        explicit CursorScope(TList& l) : list(l), cursor{l.head_, l.cursors_} {
            l.cursors_ = &cursor;
        }
        ~CursorScope() { list.cursors_ = cursor.outer; }
        TList& list;
        Cursor cursor;
    };
#pragma GCC diagnostic pop

    void Attach(TLink<T>& link, T* value, TLink<T>* prev, TLink<T>* next) {
        link.value_ = value;
        link.list_ = this;
        link.prev_ = prev;
        link.next_ = next;
        (prev ? prev->next_ : head_) = &link;
        (next ? next->prev_ : tail_) = &link;
        ++count_;
    }

    TLink<T>* head_ = nullptr;
    TLink<T>* tail_ = nullptr;
    int count_ = 0;
    Cursor* cursors_ = nullptr;
};

} // namespace vantor

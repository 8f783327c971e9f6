#pragma once
// Base of every engine object: an intrusive, single-threaded reference count,
// and Ref<T>, the counted handle that applications and the engine hold.

#include <cstddef>
#include <utility>

namespace vantor {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    void AddRef() { ++refcount_; }
    void Release() {
        if (--refcount_ == 0) delete this;
    }
    int RefCount() const { return refcount_; }

private:
    int refcount_ = 0;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) { Acquire(); }
    Ref(const Ref& o) : p_(o.p_) { Acquire(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ref(const Ref<U>& o) : p_(o.get()) { Acquire(); }
    ~Ref() { Drop(); }

    Ref& operator=(const Ref& o) { return Reset(o.p_); }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Drop();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) { return Reset(p); }
    Ref& operator=(std::nullptr_t) { return Reset(nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    // Take the new reference before dropping the old: assigning an object to
    // the handle that already holds it must not free it.
    Ref& Reset(T* p) {
        T* old = p_;
        p_ = p;
        Acquire();
        if (old) old->TObject::Release();
        return *this;
    }
    void Acquire() {
        if (p_) p_->AddRef();
    }
    // Qualified: an asset handle's own Release() gives up its use of the
    // asset, which dropping one counted pointer to the handle must not do.
    void Drop() {
        if (p_) std::exchange(p_, nullptr)->TObject::Release();
    }

    T* p_ = nullptr;
};

template <class T, class... Args> Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

} // namespace vantor

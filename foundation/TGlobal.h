// Holder of the one instance of a manager or controller: a class derives from
// TGlobal<Itself>, and its constructor records the object as the global one. The instance is
// usually built during static initialisation or by the application, and lives until exit.
//
// Callers reach it through TGlobal<T>::Get(), null while no instance exists. The pointer is
// constant-initialised, so objects built during static initialisation may register safely.
// Thread: set and cleared on the main thread; reading it from other threads is safe only while
// the instance lives.
#pragma once

namespace VZR {

template <class T> class TGlobal {
public:
    static T* Get() { return static_cast<T*>(s_pInstance); }

protected:
    // The base's own address is kept: while this constructor runs (and while the destructor
    // runs) the object is not yet (no longer) a T, so it must not be cast to one here.
    TGlobal() { s_pInstance = this; }
    ~TGlobal()
    {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    TGlobal(const TGlobal&) = delete;
    TGlobal& operator=(const TGlobal&) = delete;

private:
    static inline TGlobal* s_pInstance = nullptr;
};

}  // namespace VZR

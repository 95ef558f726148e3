#pragma once

#include <memory>
#include <utility>

#include <QObject>

namespace kadrum {

// A new Qt object owned by the parent given among `args`: Qt deletes children with their
// parent, so the pointer returned owns nothing.
template <typename T, typename... Args>
T* MakeChild(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    Q_ASSERT(child->parent() != nullptr);
    return child.release();
}

// A new layout nested in `outer` (`place` as its addLayout takes it), which owns it from then on.
template <typename T, typename Outer, typename... Place>
T* AddChildLayout(Outer& outer, Place... place) {
    auto inner = std::make_unique<T>();
    outer.addLayout(inner.get(), place...);
    Q_ASSERT(inner->parent() != nullptr);
    return inner.release();
}

// The window kept in `window`, made from `args` the first time it is asked for: secondary
// windows cost start-up time only when they are used.
template <typename T, typename... Args>
T& MadeOnFirstUse(std::unique_ptr<T>& window, Args&&... args) {
    if (!window) {
        window = std::make_unique<T>(std::forward<Args>(args)...);
    }
    return *window;
}

}  // namespace kadrum

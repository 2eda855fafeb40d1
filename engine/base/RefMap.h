// Ordered map whose values are reference-counted objects, one reference held per value.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace engine {

// Wraps a std::map of raw pointers and keeps one reference for each stored value, taken on insert
// or copy and given up on erase, overwrite, clear or destruction. Moves hand the references over
// without touching the counts. Null is never stored, so at() returning null means the key is
// absent. Releases come after the map has been updated, because a release may destroy an object
// whose destructor uses this map.
template <typename K, typename T>
class RefMap {
public:
    using const_iterator = typename std::map<K, T*>::const_iterator;

    RefMap() = default;
    RefMap(const RefMap& other) : items_(other.items_) { retainAll(); }
    // A moved-from std::map has unspecified contents. Clearing it makes sure the same references
    // aren't released twice.
    RefMap(RefMap&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~RefMap() { clear(); }

    RefMap& operator=(const RefMap& other) {
        if (this != &other) {
            std::map<K, T*> old = std::move(items_);
            items_ = other.items_;
            // Retained before the old values go, since releasing one of them could destroy the
            // owner of `other`.
            retainAll();
            for (auto& entry : old) entry.second->release();
        }
        return *this;
    }
    RefMap& operator=(RefMap&& other) noexcept {
        if (this != &other) {
            std::map<K, T*> old = std::move(items_);
            items_ = std::move(other.items_);
            other.items_.clear();
            for (auto& entry : old) entry.second->release();
        }
        return *this;
    }

    // Retains the value; an existing value under the key is released after the new one is held.
    void insert(const K& key, T* object) {
        if (!object) return;
        // Retaining first lets the same object be inserted again under its key: a count of 1 goes
        // to 2 and back to 1, never to zero.
        object->retain();
        auto it = items_.find(key);
        if (it == items_.end()) {
            items_.emplace(key, object);
        } else {
            T* old = it->second;
            it->second = object;
            old->release();
        }
    }
    // Returns whether the key was present.
    bool erase(const K& key) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        T* old = it->second;
        items_.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::map<K, T*> old;
        // Destructors run by the releases below find the map already empty.
        old.swap(items_);
        for (auto& entry : old) entry.second->release();
    }

    // Null when absent.
    T* at(const K& key) const {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return items_.find(key); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Returns a copy, so a caller can erase entries while looping over the keys.
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(items_.size());
        for (const auto& entry : items_) result.push_back(entry.first);
        return result;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    void retainAll() {
        for (auto& entry : items_) entry.second->retain();
    }
    std::map<K, T*> items_;
};

}  // namespace engine

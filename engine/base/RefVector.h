// Vector of reference-counted objects that holds one reference on each element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

template <typename T>
class RefVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;
    using const_reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    RefVector() = default;
    RefVector(std::initializer_list<T*> objects) {
        for (T* object : objects) push_back(object);
    }
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~RefVector() { clear(); }

    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            std::vector<T*> old = std::move(items_);
            items_ = other.items_;
            retainAll();
            for (T* object : old) object->release();
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            std::vector<T*> old = std::move(items_);
            items_ = std::move(other.items_);
            other.items_.clear();
            for (T* object : old) object->release();
        }
        return *this;
    }

    // Null objects are ignored by every inserting member.
    void push_back(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insert(std::size_t index, T* object) {
        if (!object || index > items_.size()) return;
        object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    void replace(std::size_t index, T* object) {
        if (!object || index >= items_.size()) return;
        object->retain();
        T* old = items_[index];
        items_[index] = object;
        old->release();
    }
    void erase(std::size_t index) {
        if (index >= items_.size()) return;
        T* old = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        old->release();
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(T* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return false;
        items_.erase(it);
        object->release();
        return true;
    }
    void pop_back() {
        if (items_.empty()) return;
        T* old = items_.back();
        items_.pop_back();
        old->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* object : old) object->release();
    }
    void reserve(std::size_t n) { items_.reserve(n); }

    T* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T* operator[](std::size_t index) const { return items_[index]; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    // Index of the first occurrence, or -1.
    long indexOf(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }
    const std::vector<T*>& raw() const { return items_; }

    // Reorders without touching counts (the node sorts its children with it). A list that
    // is in order but for a few appended items -- the usual case after adding children --
    // takes each of them to its place instead of sorting the whole list again.
    template <typename Less>
    void stableSort(Less less) {
        auto sortedEnd = std::is_sorted_until(items_.begin(), items_.end(), less);
        if (items_.end() - sortedEnd > kFewAppended) {
            std::stable_sort(items_.begin(), items_.end(), less);
            return;
        }
        for (auto it = sortedEnd; it != items_.end(); ++it) {
            // After every equal item already in place, so equal items keep their order.
            std::rotate(std::upper_bound(items_.begin(), it, *it, less), it, it + 1);
        }
    }

private:
    static constexpr std::ptrdiff_t kFewAppended = 8;

    void retainAll() {
        for (T* object : items_) object->retain();
    }
    std::vector<T*> items_;
};

}  // namespace engine

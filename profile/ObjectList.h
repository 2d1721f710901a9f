// The profile library's ordered container and its cursor.
//
// An ObjectList is a doubly linked list of pointers to ProfileObjects with a stored count. It
// owns its links (ListNode objects) and nothing else: destroying the list, clear() and remove()
// leave the elements alive. Only clearAndDestroy() deletes the elements, each through its
// virtual destructor; owners whose lists own their elements call it before the list dies. An
// element must therefore not sit twice in a list that is cleared that way, nor in two such lists.
//
// Null elements may be stored. They never match a search key, equal only another null element
// in list comparison, and are skipped by clearAndDestroy().
//
// Searching (find, findNode, remove) asks the key object's isEqual with each element in turn,
// from the head: the key's equality decides, and the first match counts.
//
// Walking convention: take count(), construct a ListIterator on the list and repeat count times:
// current(), use it, currentThenAdvance(). The cursor never moves past the last link, so the
// count ends the walk. An iterator stays valid while the link under its cursor exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "profile/ProfileObject.h"
#include "profile/SmallObjectPool.h"

namespace qm {

class ObjectList;

// One link of an ObjectList. Only the list creates and destroys links; the element is not owned.
class ListNode final : public ProfileObject {
  public:
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() override = default;

    // A loaded profile has one link per entry: links come from the small-object pool.
    static void* operator new(std::size_t size) { return allocateSmall(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        releaseSmall(block, size);
    }

    std::int32_t classCode() const override { return ClassCode::LIST_NODE; }
    // The element's own isEqual with the same argument; false for a null element.
    bool isEqual(const ProfileObject& other) const override;

    ListNode* next() const { return next_; }
    ListNode* previous() const { return previous_; }
    ProfileObject* element() const { return element_; }

  private:
    friend class ObjectList;
    ListNode(ProfileObject* element, ListNode* next, ListNode* previous)
        : next_(next), previous_(previous), element_(element) {}

    ListNode* next_;
    ListNode* previous_;
    ProfileObject* element_;
};

class ListIterator;

class ObjectList : public ProfileObject {
  public:
    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    // Destroys the links only (clear); the elements stay alive.
    ~ObjectList() override;

    // classCode stays the root's. Lists are equal when they have the same count and each element
    // of the other list is equal (its own isEqual) to the element at the same place in this one.
    // An object that is not an ObjectList is never equal to a list.
    bool isEqual(const ProfileObject& other) const override;

    // The first link, from the head, whose element the key's isEqual accepts; null when none.
    virtual const ListNode* findNode(const ProfileObject& key) const;
    virtual ObjectList& prepend(ProfileObject* element);
    virtual ObjectList& append(ProfileObject* element);
    // Unlinks and destroys the link findNode finds, leaving its element alive; false when none.
    virtual bool remove(const ProfileObject& key);
    virtual void clear();
    virtual void clearAndDestroy();
    virtual std::int32_t count() const { return count_; }
    // A new iterator with its cursor on the first link.
    virtual std::unique_ptr<ListIterator> newIterator() const;
    virtual ProfileObject* first() const;
    virtual ProfileObject* last() const;
    // The element of the link findNode would return; null when none.
    virtual ProfileObject* find(const ProfileObject& key) const;

    // The first and last links, null for an empty list.
    const ListNode* head() const { return head_; }
    const ListNode* tail() const { return tail_; }

  private:
    // Unlinks every link; when destroyElements is set, deletes each non-null element first.
    void destroyLinks(bool destroyElements);

    std::int32_t count_ = 0;
    ListNode* head_ = nullptr;
    ListNode* tail_ = nullptr;
};

// A cursor over an ObjectList, from its first element to its last. It does not own the list,
// which must outlive it. Nothing derives from it, so its operations are not virtual.
class ListIterator final {
  public:
    // The cursor starts on the list's first link at this moment.
    explicit ListIterator(const ObjectList& list) : list_(&list), cursor_(list.head()) {}

    // The element under the cursor; null when the cursor is absent (an empty list).
    ProfileObject* current() const;
    // The element under the cursor, then the cursor moves to the next link if there is one and
    // otherwise stays on the last link; null when the cursor is absent.
    ProfileObject* currentThenAdvance();
    // Moves the cursor to the next link and returns its element; at the last link the cursor
    // stays and the result is null.
    ProfileObject* advance();
    // Puts the cursor back on the list's current first link.
    ListIterator& reset();

  private:
    const ObjectList* list_;
    const ListNode* cursor_;
};

}  // namespace qm

/*
 * Links are kept as a doubly linked chain: append and prepend each add one pool-allocated link at
 * an end in constant time, searches walk from the head asking the key's equality, and remove
 * relinks around the link it finds. head_, tail_ and count_ are kept consistent: both ends are
 * null exactly when the count is 0, and every change to the links adjusts the count. ListIterator
 * only reads the links, so it relies on these invariants and on the link under its cursor still
 * existing.
 */
#include "profile/ObjectList.h"

namespace qm {

bool ListNode::isEqual(const ProfileObject& other) const {
    return element_ != nullptr && element_->isEqual(other);
}

ObjectList::~ObjectList() {
    destroyLinks(false);
}

bool ObjectList::isEqual(const ProfileObject& other) const {
    if (classCode() != other.classCode()) {
        return false;
    }
    // Other classes share the root's class code with lists; the cast tells them apart.
    const auto* otherList = dynamic_cast<const ObjectList*>(&other);
    if (otherList == nullptr || otherList->count() != count()) {
        return false;
    }
    const ListNode* mine = head_;
    const ListNode* theirs = otherList->head();
    for (; mine != nullptr && theirs != nullptr; mine = mine->next(), theirs = theirs->next()) {
        const ProfileObject* a = mine->element();
        const ProfileObject* b = theirs->element();
        if (a == nullptr || b == nullptr) {
            if (a != b) {
                return false;
            }
        } else if (!b->isEqual(*a)) {
            return false;
        }
    }
    return true;
}

const ListNode* ObjectList::findNode(const ProfileObject& key) const {
    for (const ListNode* node = head_; node != nullptr; node = node->next()) {
        // The key's isEqual is asked, not the element's, so the key's class decides what counts as
        // a match.
        if (node->element() != nullptr && key.isEqual(*node->element())) {
            return node;
        }
    }
    return nullptr;
}

ObjectList& ObjectList::prepend(ProfileObject* element) {
    auto* node = new ListNode(element, head_, nullptr);
    if (head_ == nullptr) {
        tail_ = node;
    } else {
        head_->previous_ = node;
    }
    head_ = node;
    ++count_;
    return *this;
}

ObjectList& ObjectList::append(ProfileObject* element) {
    auto* node = new ListNode(element, nullptr, tail_);
    if (tail_ == nullptr) {
        head_ = node;
    } else {
        tail_->next_ = node;
    }
    tail_ = node;
    ++count_;
    return *this;
}

bool ObjectList::remove(const ProfileObject& key) {
    // The node belongs to this list, so dropping the const of the search result is sound.
    auto* node = const_cast<ListNode*>(findNode(key));
    if (node == nullptr) {
        return false;
    }
    // Example: removing B from A-B-C links A and C to each other; removing the only link leaves
    // head_ and tail_ null.
    ListNode* before = node->previous_;
    ListNode* after = node->next_;
    if (before != nullptr) {
        before->next_ = after;
    } else {
        head_ = after;
    }
    if (after != nullptr) {
        after->previous_ = before;
    } else {
        tail_ = before;
    }
    --count_;
    delete node;
    return true;
}

void ObjectList::clear() {
    destroyLinks(false);
}

void ObjectList::clearAndDestroy() {
    destroyLinks(true);
}

std::unique_ptr<ListIterator> ObjectList::newIterator() const {
    return std::make_unique<ListIterator>(*this);
}

ProfileObject* ObjectList::first() const {
    return head_ != nullptr ? head_->element() : nullptr;
}

ProfileObject* ObjectList::last() const {
    return tail_ != nullptr ? tail_->element() : nullptr;
}

ProfileObject* ObjectList::find(const ProfileObject& key) const {
    const ListNode* node = findNode(key);
    return node != nullptr ? node->element() : nullptr;
}

void ObjectList::destroyLinks(bool destroyElements) {
    ListNode* node = head_;
    // The list is emptied first, so that an element's destructor never sees half-freed links.
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
    while (node != nullptr) {
        // The next link is read before this one is deleted; deleting a null element does nothing,
        // so null elements are passed over.
        ListNode* next = node->next_;
        if (destroyElements) {
            delete node->element_;
        }
        delete node;
        node = next;
    }
}

ProfileObject* ListIterator::current() const {
    return cursor_ != nullptr ? cursor_->element() : nullptr;
}

ProfileObject* ListIterator::currentThenAdvance() {
    if (cursor_ == nullptr) {
        return nullptr;
    }
    ProfileObject* element = cursor_->element();
    // At the last link the cursor stays, so for a list A, B the calls return A, then B, then B
    // again; a walk of count() steps returns each element once, and the count, not a null, ends
    // the walk.
    if (cursor_->next() != nullptr) {
        cursor_ = cursor_->next();
    }
    return element;
}

ProfileObject* ListIterator::advance() {
    if (cursor_ == nullptr || cursor_->next() == nullptr) {
        return nullptr;
    }
    cursor_ = cursor_->next();
    return cursor_->element();
}

ListIterator& ListIterator::reset() {
    // If the list has been emptied since, the cursor becomes null and current() then gives null.
    cursor_ = list_->head();
    return *this;
}

}  // namespace qm

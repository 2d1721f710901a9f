/*
 * Tests the doubly linked object list, its link nodes and its iterator. Probe elements compare by
 * identity and count their own destructions in a map, so a test can tell whether the list deleted
 * an element. KeyValue elements compare by content, which gives the duplicate and equality cases.
 * After each change, idsChecked walks the links both ways and checks the count, head and tail
 * against them. The tests expect the list to store pointers without owning them: only
 * clearAndDestroy deletes elements, while remove, clear and the list's own destruction leave them
 * alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "profile/KeyValue.h"
#include "profile/ObjectList.h"

namespace qm {
namespace {

// An element with identity equality that records its destruction by id.
class Probe : public ProfileObject {
  public:
    // A null map records nothing, which suits probes whose destruction is not under test.
    explicit Probe(int id, std::map<int, int>* destroyed = nullptr)
        : id_(id), destroyed_(destroyed) {}
    // Counts per id, so an element destroyed twice shows as 2 rather than going unseen.
    ~Probe() override {
        if (destroyed_ != nullptr) {
            ++(*destroyed_)[id_];
        }
    }
    int id() const { return id_; }

  private:
    int id_;
    std::map<int, int>* destroyed_;
};

// Maps a null element to id 0; the cast assumes every non-null element reaching here is a Probe.
int idOf(const ProfileObject* element) {
    return element == nullptr ? 0 : static_cast<const Probe*>(element)->id();
}

// The ids from head to tail, after checking every invariant of the links: count matches both
// walks, each next link points back, the ends have no outer links, and head and tail are absent
// together exactly when the list is empty.
std::vector<int> idsChecked(const ObjectList& list) {
    std::vector<int> forward;
    const ListNode* previous = nullptr;
    for (const ListNode* node = list.head(); node != nullptr; node = node->next()) {
        // Each node's back link must be the node visited just before it, so the head's back link
        // must be null.
        EXPECT_EQ(node->previous(), previous);
        forward.push_back(idOf(node->element()));
        previous = node;
    }
    // The last node reached going forward must be the list's tail.
    EXPECT_EQ(list.tail(), previous);
    std::vector<int> backward;
    for (const ListNode* node = list.tail(); node != nullptr; node = node->previous()) {
        // Inserting at the front rebuilds head-to-tail order from the backward walk, so the two
        // vectors can be compared directly.
        backward.insert(backward.begin(), idOf(node->element()));
    }
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<std::size_t>(list.count()), forward.size());
    // An empty list must have both ends null, and a non-empty one both ends set.
    EXPECT_EQ(list.head() == nullptr, list.count() == 0);
    EXPECT_EQ(list.tail() == nullptr, list.count() == 0);
    return forward;
}

// On an empty list, every lookup yields null or false, and both clears do nothing.
TEST(ObjectList, EmptyListYieldsNothing) {
    ObjectList list;
    Probe key(1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.find(key), nullptr);
    EXPECT_EQ(list.findNode(key), nullptr);
    EXPECT_FALSE(list.remove(key));
    list.clear();
    EXPECT_EQ(idsChecked(list), std::vector<int>{});
    list.clearAndDestroy();
    EXPECT_EQ(idsChecked(list), std::vector<int>{});
    // The list reports the root class code, the same as a plain object.
    EXPECT_EQ(list.classCode(), ClassCode::ROOT);
    EXPECT_EQ(list.status(), PROFILE_OK);
}

TEST(ObjectList, OneElementIsFirstAndLast) {
    for (const bool usePrepend : {false, true}) {
        ObjectList list;
        Probe e(7);
        // append and prepend return the list itself, which is what lets the other tests chain
        // calls.
        ObjectList& returned = usePrepend ? list.prepend(&e) : list.append(&e);
        EXPECT_EQ(&returned, &list);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(list.first(), &e);
        EXPECT_EQ(list.last(), &e);
        EXPECT_EQ(idsChecked(list), std::vector<int>{7});
    }
}

TEST(ObjectList, AppendAndPrependKeepOrderAndLinks) {
    Probe e1(1);
    Probe e2(2);
    Probe e3(3);
    Probe e4(4);
    ObjectList list;
    // Traced: append 2 gives [2], prepend 1 gives [1,2], append 3 gives [1,2,3], and prepend 4
    // gives [4,1,2,3].
    list.append(&e2).prepend(&e1).append(&e3).prepend(&e4);
    EXPECT_EQ(idsChecked(list), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(list.first(), &e4);
    EXPECT_EQ(list.last(), &e3);
}

TEST(ObjectList, RemoveAtHeadMiddleAndTailKeepsLinksAndElement) {
    struct Case {
        int removeId;
        std::vector<int> left;
    };
    const Case cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (const Case& c : cases) {
        std::map<int, int> destroyed;
        Probe e1(1, &destroyed);
        Probe e2(2, &destroyed);
        Probe e3(3, &destroyed);
        // Slot 0 is unused, so the test's ids index this array directly.
        Probe* byId[] = {nullptr, &e1, &e2, &e3};
        {
            ObjectList list;
            list.append(&e1).append(&e2).append(&e3);
            EXPECT_TRUE(list.remove(*byId[c.removeId])) << c.removeId;
            EXPECT_EQ(idsChecked(list), c.left) << c.removeId;
            EXPECT_EQ(list.find(*byId[c.removeId]), nullptr);
            // A second removal of the same element finds nothing and must leave the links as they
            // were.
            EXPECT_FALSE(list.remove(*byId[c.removeId]));
            EXPECT_EQ(idsChecked(list), c.left) << c.removeId;
            // The list stays usable at both ends after the removal.
            Probe e9(9);
            // Appending after the removal checks that the tail link was updated, most of all when
            // the old tail was removed.
            list.append(&e9);
            std::vector<int> grown = c.left;
            grown.push_back(9);
            EXPECT_EQ(idsChecked(list), grown);
        }
        // The map stays empty only if neither remove nor the list's destructor deleted a probe.
        EXPECT_TRUE(destroyed.empty()) << "remove and list destruction must not destroy elements";
        EXPECT_EQ(byId[c.removeId]->id(), c.removeId);
    }
}

TEST(ObjectList, RemovingTheOnlyElementEmptiesTheList) {
    Probe e(1);
    ObjectList list;
    list.append(&e);
    EXPECT_TRUE(list.remove(e));
    EXPECT_EQ(idsChecked(list), std::vector<int>{});
    // An element that was removed can be added again, here at the head of the now empty list.
    list.prepend(&e);
    EXPECT_EQ(idsChecked(list), std::vector<int>{1});
}

TEST(ObjectList, DuplicatesFindAndRemoveTheOneNearestTheHead) {
    // Pairs are equal by key and value, so three distinct objects match one key.
    KeyValue a("Port", "COM1");
    KeyValue b("Port", "COM2");
    KeyValue c("Port", "COM1");
    KeyValue key("Port", "COM1");
    ObjectList list;
    // The list is [b,a,c], and the key equals a and c but not b. find must skip b and return a,
    // the matching element nearest the head. Removal then leaves [b,c], so the next search gives
    // c.
    list.append(&b).append(&a).append(&c);
    EXPECT_EQ(list.find(key), &a);
    EXPECT_EQ(list.findNode(key)->element(), &a);
    EXPECT_TRUE(list.remove(key));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.first(), &b);
    EXPECT_EQ(list.last(), &c);
    EXPECT_EQ(list.find(key), &c);
    EXPECT_TRUE(list.remove(key));
    EXPECT_EQ(list.find(key), nullptr);
    EXPECT_EQ(list.first(), &b);
    EXPECT_EQ(list.last(), &b);
}

TEST(ObjectList, SearchAsksTheKeysEquality) {
    // The key's equality decides: a pair key passes over an object of another class code, and a
    // key with identity equality matches only itself.
    ProfileObject plain;
    KeyValue pair("k", "v");
    ObjectList list;
    list.append(&plain).append(&pair);
    // A temporary pair with the same texts finds the stored pair.
    EXPECT_EQ(list.find(KeyValue("k", "v")), &pair);
    EXPECT_EQ(list.find(plain), &plain);
    // A fresh plain object has identity equality, so it matches nothing, not even the plain object
    // already in the list.
    EXPECT_EQ(list.find(ProfileObject()), nullptr);
}

TEST(ListNode, CodeAndEqualityOfItsElement) {
    KeyValue pair("Port", "COM1");
    ObjectList list;
    list.append(&pair);
    const ListNode* node = list.findNode(pair);
    ASSERT_NE(node, nullptr);
    // A node has its own class code, apart from its element's.
    EXPECT_EQ(node->classCode(), ClassCode::LIST_NODE);
    // A node compares its element with the argument, so it answers for the pair it holds.
    EXPECT_TRUE(node->isEqual(KeyValue("Port", "COM1")));
    EXPECT_FALSE(node->isEqual(KeyValue("Port", "COM2")));
    // A node is not equal to itself, because its element, a pair, is compared against a node and
    // the class codes differ.
    EXPECT_FALSE(node->isEqual(*node));
}

TEST(ObjectList, NullElementsAreKeptButNeverMatch) {
    std::map<int, int> destroyed;
    ObjectList list;
    // The null element is kept as a link; the heap-allocated probe has no other owner until
    // clearAndDestroy.
    list.append(nullptr).append(new Probe(1, &destroyed));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.find(ProfileObject()), nullptr);
    // The head node holds null, so it matches nothing.
    EXPECT_FALSE(list.head()->isEqual(ProfileObject()));
    list.clearAndDestroy();
    // clearAndDestroy skips the null element and deletes probe 1 exactly once.
    EXPECT_EQ(destroyed, (std::map<int, int>{{1, 1}}));
}

TEST(ListIterator, CurrentThenAdvanceStopsOnTheLastElement) {
    Probe e1(1);
    Probe e2(2);
    Probe e3(3);
    ObjectList list;
    list.append(&e1).append(&e2).append(&e3);
    ListIterator it(list);
    std::vector<int> seen(4);
    for (int& id : seen) {
        // currentThenAdvance returns the element under the cursor and then moves on, but it stays
        // on the last link, so four calls give 1, 2, 3, 3.
        id = idOf(it.currentThenAdvance());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(it.current(), &e3);
    // reset returns the iterator itself and moves the cursor back to the head.
    EXPECT_EQ(&it.reset(), &it);
    EXPECT_EQ(it.current(), &e1);
}

TEST(ListIterator, AdvanceReturnsTheNextElementAndNullAtTheEnd) {
    Probe e1(1);
    Probe e2(2);
    Probe e3(3);
    ObjectList list;
    list.append(&e1).append(&e2).append(&e3);
    // newIterator hands back an owned iterator that starts on the first element.
    std::unique_ptr<ListIterator> it = list.newIterator();
    EXPECT_EQ(it->current(), &e1);
    std::vector<int> seen(3);
    for (int& id : seen) {
        // advance moves first and then returns the new element; past the end it returns null but
        // leaves the cursor on e3.
        id = idOf(it->advance());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(it->current(), &e3);
}

TEST(ListIterator, EmptyListYieldsNull) {
    ObjectList list;
    ListIterator it(list);
    EXPECT_EQ(it.current(), nullptr);
    EXPECT_EQ(it.currentThenAdvance(), nullptr);
    EXPECT_EQ(it.advance(), nullptr);
    // An iterator on an empty list yields null from every call, including one made by newIterator.
    EXPECT_EQ(list.newIterator()->current(), nullptr);
}

TEST(ListIterator, ResetFindsTheListsCurrentFirstLinkAndLaterLinks) {
    Probe e1(1);
    Probe e2(2);
    Probe e0(0);
    ObjectList list;
    list.append(&e1);
    ListIterator it(list);
    EXPECT_EQ(it.currentThenAdvance(), &e1);
    // The cursor stayed on the last link, so a link appended now is the next one.
    list.append(&e2);
    EXPECT_EQ(it.advance(), &e2);
    // The iterator does not track the head, so only reset picks up the element just prepended.
    list.prepend(&e0);
    it.reset();
    EXPECT_EQ(it.current(), &e0);
}

TEST(ObjectList, OnlyClearAndDestroyDestroysElementsEachOnce) {
    std::map<int, int> destroyed;
    {
        ObjectList list;
        // Traced: the list becomes [1], then [1,2], then [3,1,2], and every element is
        // heap-allocated for clearAndDestroy to delete.
        list.append(new Probe(1, &destroyed))
            .append(new Probe(2, &destroyed))
            .prepend(new Probe(3, &destroyed));
        list.clearAndDestroy();
        // Each probe is counted once; a second deletion of the same one would show as 2.
        EXPECT_EQ(destroyed, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
        EXPECT_EQ(idsChecked(list), std::vector<int>{});
        // The list can be reused after being cleared.
        list.append(new Probe(4, &destroyed));
        EXPECT_EQ(idsChecked(list), std::vector<int>{4});
        list.clearAndDestroy();
    }
    // Probe 4 was deleted by the second clearAndDestroy, and the list's destructor deleted none of
    // them again.
    EXPECT_EQ(destroyed, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));

    std::map<int, int> untouched;
    Probe kept1(1, &untouched);
    Probe kept2(2, &untouched);
    {
        ObjectList list;
        list.append(&kept1).append(&kept2);
        // clear unlinks the stack probes without deleting them, which would be a fault for objects
        // on the stack.
        list.clear();
        EXPECT_EQ(idsChecked(list), std::vector<int>{});
        // The list is destroyed while it still holds the stack probes, and they must survive that
        // too.
        list.append(&kept1).append(&kept2);
    }
    EXPECT_TRUE(untouched.empty());
}

TEST(ObjectList, Equality) {
    Probe e1(1);
    Probe e2(2);
    KeyValue p1("A", "1");
    KeyValue p1Copy(p1);
    KeyValue p2("B", "2");
    KeyValue p2Copy(p2);

    struct Case {
        const char* what;
        std::vector<ProfileObject*> left;
        std::vector<ProfileObject*> right;
        bool equal;
    };
    // Lists are equal when they have the same length and, in order, each pair of elements is equal
    // by the element's own equality, with null equal only to null.
    const Case cases[] = {
        {"two empty lists", {}, {}, true},
        {"same identity elements, same order", {&e1, &e2}, {&e1, &e2}, true},
        {"same identity elements, other order", {&e1, &e2}, {&e2, &e1}, false},
        {"different lengths", {&e1}, {&e1, &e2}, false},
        {"equal pairs, distinct objects", {&p1, &p2}, {&p1Copy, &p2Copy}, true},
        {"equal pairs, other order", {&p1, &p2}, {&p2Copy, &p1Copy}, false},
        {"null against null", {nullptr, &p1}, {nullptr, &p1Copy}, true},
        {"null against element", {nullptr}, {&p1}, false},
    };
    for (const Case& c : cases) {
        ObjectList left;
        ObjectList right;
        for (ProfileObject* e : c.left) {
            left.append(e);
        }
        for (ProfileObject* e : c.right) {
            right.append(e);
        }
        // Every case is checked in both directions, so list equality must be symmetric.
        EXPECT_EQ(left.isEqual(right), c.equal) << c.what;
        EXPECT_EQ(right.isEqual(left), c.equal) << c.what;
    }
}

TEST(ObjectList, IsNeverEqualToAnotherKindOfObject) {
    ObjectList empty;
    ProfileObject root;  // shares class code 1 with lists
    KeyValue pair("k", "v");
    // A plain object shares the list's class code, so list equality must check more than the code
    // before it calls them equal.
    EXPECT_FALSE(empty.isEqual(root));
    EXPECT_FALSE(empty.isEqual(pair));
    EXPECT_TRUE(empty.isEqual(empty));
}

}  // namespace
}  // namespace qm

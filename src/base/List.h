// A doubly linked list of pointers. Every node knows the list that holds it, so a node can take
// itself out. The list owns its nodes and, unless told otherwise, its elements: clearing or
// destroying it deletes them through their own destructors (element types that own buffers free
// them there).
#pragma once

#include <utility>

template <typename T>
class List {
public:
    struct Node {
        T element;
        Node* next;
        Node* prev;
        List* owner;

        // Takes the node out of its list and frees it; see List::remove for the result.
        T remove(bool deleteElement) { return owner ? owner->removeNode(this, deleteElement) : T(); }
    };

    List() = default;
    ~List() { clear(true); }

    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Moving hands the nodes over and points each node's owner at the new list, so that
    // Node::remove keeps working when a list lives inside an element that is moved (DynArray growth).
    List(List&& other) noexcept { take(other); }
    List& operator=(List&& other) noexcept {
        if (this != &other) {
            clear(true);
            take(other);
        }
        return *this;
    }

    Node* pushBack(T element) {
        Node* node = new Node{element, nullptr, tail, this};
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
        return node;
    }

    Node* pushFront(T element) {
        Node* node = new Node{element, head, nullptr, this};
        if (head)
            head->prev = node;
        else
            tail = node;
        head = node;
        ++count;
        return node;
    }

    // A new node right after `after`, which must be a node of this list.
    Node* insertAfter(Node* after, T element) {
        if (!after || after == tail) return pushBack(element);
        Node* node = new Node{element, after->next, after, this};
        after->next->prev = node;
        after->next = node;
        ++count;
        return node;
    }

    Node* first() const { return head; }
    int getCount() const { return count; }

    T removeNode(Node* node, bool deleteElement) {
        if (!node) return T();
        if (!node->prev && !node->next) {
            head = tail = nullptr;
        } else if (!node->prev) {
            node->next->prev = nullptr;
            head = node->next;
        } else if (!node->next) {
            node->prev->next = nullptr;
            tail = node->prev;
        } else {
            node->prev->next = node->next;
            node->next->prev = node->prev;
        }
        return remove(node, deleteElement);
    }

    // Frees a node that is already unlinked. Returns its element, or null when it was deleted.
    T remove(Node* node, bool deleteElement) {
        if (!node) return T();
        T element = node->element;
        delete node;
        --count;
        if (deleteElement) {
            delete element;
            return T();
        }
        return element;
    }

    void clear(bool deleteElements) {
        if (count == 0 && !head) return;
        Node* node = head;
        while (node) {
            Node* next = node->next;
            if (deleteElements) delete node->element;
            delete node;
            node = next;
        }
        head = tail = nullptr;
        count = 0;
    }

    void deleteAll() { clear(true); }

private:
    void take(List& other) {
        head = std::exchange(other.head, nullptr);
        tail = std::exchange(other.tail, nullptr);
        count = std::exchange(other.count, 0);
        for (Node* node = head; node; node = node->next) node->owner = this;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    int count = 0;
};

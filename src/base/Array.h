// The abstract array: indexed access, the element pointer and the element count. DynArray,
// ArrayHeap and ArrayStack implement it with growing, fixed heap and in-object storage; code that
// only reads or writes elements takes an Array<T>& and works with any of them.
#pragma once

template <typename T>
class Array {
public:
    virtual ~Array() = default;
    virtual T& operator[](int index) = 0;
    virtual T* getData() = 0;
    virtual int getSize() const = 0;
};

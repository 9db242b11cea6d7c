#pragma once
// An indexed row of like controls with exactly the elements it was given; an element it does not
// have is nullptr, so a write to it is skipped by the caller.

#include <initializer_list>
#include <map>

namespace co2 {

template<class Control>
class ControlArray {
public:
    void add(int index, Control *control) { m_elements[index] = control; }
    Control *operator()(int index) const
    {
        const auto it = m_elements.find(index);
        return it == m_elements.end() ? nullptr : it->second;
    }
    const std::map<int, Control *> &elements() const { return m_elements; }

private:
    std::map<int, Control *> m_elements;
};

} // namespace co2

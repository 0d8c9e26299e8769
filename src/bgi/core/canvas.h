// The canvas: the window's pixels, owned by the core. Every pixel the player sees is drawn here first;
// a backend only copies a changed rectangle of it to the screen.
#ifndef PISICA_BGI_CANVAS_H
#define PISICA_BGI_CANVAS_H

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace bgi {

// A pixel is 0x00RRGGBB.
using Pixel = std::uint32_t;

// Memory that comes zeroed from the system (calloc), whose elements are left as they are when the vector
// grows. Black is 0, so a black canvas costs no writes, and only the pages drawn on ever become resident.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;  // no value: what calloc gave stays
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

// A rectangle of pixels, half-open: x0 <= x < x1, y0 <= y < y1. Empty when x0 >= x1 or y0 >= y1.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Rect unite(Rect a, Rect b);

// The pixels are the canvas' own: only its drawing calls write them, so that `blank` can never be left
// wrong by a write around them. A backend reads them through pixels(), a const view.
class Canvas {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Row after row, width() pixels each.
    const std::vector<Pixel, ZeroedAllocator<Pixel>>& pixels() const { return pixels_; }
    // The first pixel of row y.
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel at(int x, int y) const { return row(y)[x]; }
    // Every pixel is 0 (black), as a canvas is made, until something else is drawn. A backend may then
    // paint black without reading the pixels; one that reads them reads zeros and shows the same.
    bool blank() const { return blank_; }

    // Fresh pixels, all `fill`; black writes nothing.
    void resize(int w, int h, Pixel fill);
    Rect bounds() const { return {0, 0, width_, height_}; }
    Rect clip(Rect r) const;
    // Both return the part of the canvas they changed.
    Rect fill(Rect r, Pixel p);
    Rect outline(int left, int top, int right, int bottom, Pixel p);
    // Lays colour p over pixel (x, y) with coverage 0..255; outside the canvas, nothing.
    void blend(int x, int y, Pixel p, int coverage);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel, ZeroedAllocator<Pixel>> pixels_;
    bool blank_ = true;
};

}  // namespace bgi

#endif

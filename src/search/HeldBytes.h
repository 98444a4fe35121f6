#pragma once
// A tally of the memory the index build holds at once: the pages read and
// not yet split, their runs, and what the word coder keeps. Threads add and
// take away what they hold; the peak is the promise a large page is measured
// against (a small multiple of the largest page, plus the index itself).

#include <QtGlobal>

#include <atomic>

class HeldBytes {
public:
    void hold(qsizetype bytes) {
        const qsizetype now = m_now.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        qsizetype peak = m_peak.load(std::memory_order_relaxed);
        while (now > peak && !m_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    void release(qsizetype bytes) { m_now.fetch_sub(bytes, std::memory_order_relaxed); }

    qsizetype now() const { return m_now.load(std::memory_order_relaxed); }
    qsizetype peak() const { return m_peak.load(std::memory_order_relaxed); }

private:
    std::atomic<qsizetype> m_now{0};
    std::atomic<qsizetype> m_peak{0};
};

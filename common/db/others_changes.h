#pragma once
// Saving a record that another clerk may have saved while this clerk had it
// open in a window. The window keeps the record as it showed it when read;
// at the save, a field the clerk left as read takes the value stored now, so
// the other clerk's change is not written back, and a field the clerk changed
// keeps the clerk's value (where both changed one field, the later save wins).
//
//   OthersChanges<Header> merge(toWrite, shownWhenRead, storedNow);
//   merge.keep(&Header::notes);
//   merge.keep(&Header::notes, [](const QString &t) { return t.trimmed(); }); // stored value as the window shows it

template <class Record> class OthersChanges {
public:
    OthersChanges(Record &toWrite, const Record &read, const Record &storedNow)
            : m_write(toWrite), m_read(read), m_now(storedNow)
    {}

    template <class T> void keep(T Record::*field)
    {
        if (m_write.*field == m_read.*field) m_write.*field = m_now.*field;
    }

    // shown: the stored value as the window would show it.
    template <class T, class Shown> void keep(T Record::*field, Shown shown)
    {
        if (m_write.*field == m_read.*field) m_write.*field = shown(m_now.*field);
    }

private:
    Record &m_write;
    const Record &m_read;
    const Record &m_now;
};

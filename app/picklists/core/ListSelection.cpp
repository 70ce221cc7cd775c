#include "picklists/core/ListSelection.h"

Variant ListSelection::field(const QString &name) const
{
    auto it = fields.find(name.toLower());
    return it == fields.end() ? Variant::null() : it->second;
}

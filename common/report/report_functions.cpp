#include "report_functions.h"

#include <map>
#include <mutex>

namespace {
std::map<QString, ReportFunction> &registry()
{
    static std::map<QString, ReportFunction> r;
    return r;
}
QString key(const QString &layout, const QString &name)
{
    return layout.toUpper() + QLatin1Char('\x1f') + name.toUpper();
}
} // namespace

void registerReportFunction(const QString &layout, const QString &name, ReportFunction function)
{
    registry()[key(layout, name)] = std::move(function);
}

const ReportFunction *findReportFunction(const QString &layout, const QString &name)
{
    auto it = registry().find(key(layout, name));
    return it == registry().end() ? nullptr : &it->second;
}

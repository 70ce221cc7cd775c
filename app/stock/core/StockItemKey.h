#pragma once
// A stock item as windows and procedures name it: company, branch and code,
// the key of StockMast. A window captures the key when it opens or follows an
// item and hands it to the procedures; nothing reads another window's boxes.

#include "shell/core/CompanySettings.h"

#include <QString>

struct StockItemKey {
    QString company;
    QString branch;
    QString code;

    // The key with its codes as stored: company padded to two, branch to three.
    static StockItemKey of(const QString &company, const QString &branch, const QString &code)
    {
        return {NormaliseCompanyCode(company), NormaliseBranchCode(branch), code};
    }
    bool operator==(const StockItemKey &) const = default;
};

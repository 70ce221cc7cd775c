#pragma once
// The company's template items: JobCardItems rows whose JobCardNo is
// "Template", copied onto a job card in place of typing the same lines again.
// A copy is a new line of the card, in the card's company, not used, with the
// template item's description, comments, quantity, cost, sell price and
// category, the issue date and its stock period; "Add All Items From
// Template" keeps each template item's branch, "Add Items" writes the main
// branch "000". It is never
// stock-linked. The template items themselves are never changed by a copy.
// Either copy writes all its lines or none (one transaction).

#include "jobs/core/JobCardContext.h"

#include "value/variant.h"
#include "value/vbdate.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

inline constexpr QStringView kTemplateJobCardNo = u"Template";

// A stock item of the company's main branch whose code was typed as a template
// item's description: what the item takes from it.
struct TemplateStockItem {
    QString code;      // as stored
    QString name;      // into Comments
    double avgCost = 0; // into Cost
    Variant sellPrice; // into SellPrice
};
std::optional<TemplateStockItem> templateStockItem(Database &db, const QString &company, const QString &code);

// The ID of each template item of the company, by description.
std::vector<long long> templateItemIds(Database &db, const QString &company);

// Every template item of the card's company ("Add All Items From Template");
// returns the number of lines written.
int copyAllTemplateItems(Database &db, const JobCardContext &card, const vb::Date &issueDate, int period);

// The chosen template items, in the order given ("Add Items"); IDs that are no
// template item of the card's company are left out. Returns the lines written.
int copyTemplateItems(Database &db, const JobCardContext &card, const std::vector<long long> &ids,
                      const vb::Date &issueDate, int period);

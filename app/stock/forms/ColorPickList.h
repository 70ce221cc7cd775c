#pragma once
// The attribute picker: one list window in two long-lived instances,
// ColorPickList and SizePickList. It serves
//  - the attribute chain: for a summarised stock item the pick list starts a
//    chain (startChain); every Enter in a list takes the chosen row into the
//    document line (through the target its caller key names) and opens the
//    next list, as the item's summary order says;
//  - clothing mode: the style's colours, then the sizes; the two Enters
//    complete the ten-character item code;
//  - set-up mode (Tag "SETUP_CONFIG"): the three attribute tables listed by
//    the FeatureList choice; Enter takes no step there.
// A step that needs a column its list lacks ends the chain with
// "Incomplete Setup / Configuration"; the line keeps what earlier steps wrote.

#include "ui/MdiChild.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class QComboBox;
class QTableWidget;
struct AttributeChainState;
struct AttributeList;
enum class AttributeListKind;
enum class AttributeListId;

// What a document form offers the chain for its caller key ("Invoice",
// "CustCreditNote", "SalesOrder"): the line's description and stock code and
// the marker that keeps a built description.
class AttributeChainTarget {
public:
    virtual ~AttributeChainTarget() = default;
    virtual QString chainDescription() const = 0;
    virtual void setChainStockCode(const QString &code) = 0;
    virtual void setChainDescription(const QString &text) = 0;
    // The Summarise marker (MemoItem Tag); the sales order form has none.
    virtual void setChainSummariseMarker() {}
};
// A document form registers the target of its caller key; the resolver
// returns nullptr while the form is not open.
void registerAttributeChainTarget(const QString &callerKey, std::function<AttributeChainTarget *()> resolve);
AttributeChainTarget *attributeChainTarget(const QString &callerKey);

class ColorPickList : public MdiChild {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 3600;
    static constexpr int kHeightTwips = 3960;

    ColorPickList(std::shared_ptr<Database> db, const QString &instanceName, QWidget *parent = nullptr);
    ~ColorPickList() override;

    // One of the two instances, made when needed.
    static ColorPickList *instance(const std::shared_ptr<Database> &db, AttributeListId id);
    // The open instance, or nullptr.
    static ColorPickList *openInstance(AttributeListId id);

    // The chain's state, shared by both instances.
    static AttributeChainState &chainState();
    // Starts a chain for an item whose summary order is given: the state
    // starts at step 1 and the first list opens, "Sphere" for a first letter
    // C, "Properties" for O, its Tag the item code and its grid Tag the caller
    // key. False when the first letter opens no list.
    static bool startChain(const std::shared_ptr<Database> &db, const QString &summaryOrder, const QString &itemCode,
                           const QString &callerKey);

    // Fills the list from a source (its columns laid out for that list).
    void fill(AttributeListKind kind);
    // Fills the list with rows given by the caller, laid out as `layout`.
    void fillRows(const QStringList &names, const QList<QStringList> &rows, AttributeListKind layout);

    // The grid's Tag: the caller key the list writes for.
    QString gridTag() const;
    void setGridTag(const QString &key);
    // The list as the chain step sees it.
    AttributeList listState() const;
    QTableWidget *grid() const { return m_grid; }

public slots:
    // Enter in the grid: one step of the chain (or of clothing mode).
    void runStep();
    // Set-up mode: lists the table chosen in FeatureList.
    void FeatureList_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutColumns(AttributeListKind kind);

    std::shared_ptr<Database> m_db;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_features = nullptr;
    QStringList m_names; // the source's column names
};

#pragma once
// The Enter steps of the attribute lists (the pick lists' ColorPickList and
// SizePickList): installed as their attributeStepHook. In the summary mode an
// Enter takes one step of the attribute chain (AttributeChain.h) over the
// pick lists' AttributePicking; in the clothing mode the colour step and the
// size step complete the item code; a list opened with the Tag "SETUP_CONFIG"
// takes no step. What a step writes goes to the document line through the
// target its caller key names.

#include <QString>
#include <functional>

class ColorPickList;

// What a document form offers the chain for its caller key ("Invoice",
// "CustCreditNote", "SalesOrder"): the line's description and stock code, and
// the marker that keeps a built description (MemoItem's Tag "Summarise").
class AttributeChainTarget {
public:
    virtual ~AttributeChainTarget() = default;
    virtual QString chainDescription() const = 0;
    virtual void setChainStockCode(const QString &code) = 0;
    virtual void setChainDescription(const QString &text) = 0;
    // The sales order form has no marker.
    virtual void setChainSummariseMarker() {}
};
// A document form registers the target of its caller key; the resolver gives
// nullptr while the form is not open. An empty resolver removes the target.
void registerAttributeChainTarget(const QString &callerKey, std::function<AttributeChainTarget *()> resolve);
AttributeChainTarget *attributeChainTarget(const QString &callerKey);

// One Enter in a list (what the hook runs).
void runAttributeStep(ColorPickList &list);
// Installs runAttributeStep as the lists' Enter step.
void installAttributeSteps();

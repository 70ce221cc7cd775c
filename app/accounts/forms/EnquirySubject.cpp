#include "accounts/forms/EnquirySubject.h"

#include "accounts/forms/AccountMasterFile.h"

std::optional<EnquirySubject> masterFileSubject(AccountKind kind)
{
    AccountMasterFile *form = AccountMasterFile::openInstance(kind);
    if (!form || !form->hasRows() || form->currentAccount().isEmpty()) return std::nullopt;
    return EnquirySubject{form->currentAccount(), form->currentName()};
}

std::function<std::optional<EnquirySubject>()> &stockMasterSubject()
{
    static std::function<std::optional<EnquirySubject>()> source;
    return source;
}

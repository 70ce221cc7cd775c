#include "accounts/core/PagedQuery.h"

#include "db/database.h"

std::int64_t countRows(Database &db, const PagedQuery &query)
{
    return db.scalar(query.countSql(), query.binds).toLongLong();
}

Statement pageStatement(Database &db, const PagedQuery &query, std::int64_t offset, int rows)
{
    Statement st(db, query.pageSql());
    Binds binds = query.binds;
    binds.push_back(Variant(rows));
    binds.push_back(Variant(static_cast<long long>(offset)));
    st.bindAll(binds);
    return st;
}

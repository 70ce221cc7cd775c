#include "cups_client.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace cups {

namespace {

QString lastError()
{
    const char *text = cupsLastErrorString();
    QString reason = text && *text ? QString::fromUtf8(text) : QString::fromUtf8(ippErrorString(cupsLastError()));
    return reason.trimmed();
}

// "name/instance" split as libcups takes it.
struct DestName {
    QByteArray name;
    QByteArray instance;
    const char *instanceOrNull() const { return instance.isEmpty() ? nullptr : instance.constData(); }
};

DestName splitName(const QString &printer)
{
    const int slash = int(printer.indexOf(QLatin1Char('/')));
    if (slash < 0) return {printer.toUtf8(), {}};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

QString option(const cups_dest_t *dest, const char *name)
{
    const char *v = cupsGetOption(name, dest->num_options, dest->options);
    return v ? QString::fromUtf8(v) : QString();
}

// The text of a printer attribute (printer-state-message), asked of the server directly.
QString printerAttributeText(const QString &uri, const char *attribute)
{
    if (uri.isEmpty()) return QString();
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString text;
    if (response) {
        if (ipp_attribute_t *a = ippFindAttribute(response, attribute, IPP_TAG_ZERO))
            if (const char *s = ippGetString(a, 0, nullptr)) text = QString::fromUtf8(s).trimmed();
        ippDelete(response);
    }
    return text;
}

} // namespace

void setServer(const QString &server)
{
    const QByteArray s = server.toUtf8();
    cupsSetServer(server.isEmpty() ? nullptr : s.constData());
}

QStringList printerNames()
{
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance) name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        names << name;
    }
    cupsFreeDests(n, dests);
    return names;
}

QString defaultPrinter()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return QString();
    QString name = QString::fromUtf8(dest->name);
    if (dest->instance) name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    cupsFreeDests(1, dest);
    return name;
}

PrinterInfo printerInfo(const QString &name)
{
    PrinterInfo info;
    const DestName n = splitName(name);
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.name.constData(), n.instanceOrNull());
    if (!dest) return info;
    info.found = true;
    info.makeAndModel = option(dest, "printer-make-and-model");
    info.location = option(dest, "printer-location");
    info.deviceUri = option(dest, "device-uri");
    info.orientation = option(dest, "orientation-requested").toInt();
    cupsFreeDests(1, dest);
    return info;
}

PrinterCheck checkPrinter(const QString &name)
{
    PrinterCheck check;
    // The server first: a scheduler that is not running is told as such, not as a missing printer.
    if (http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr))
        httpClose(http);
    else {
        check.reason = QStringLiteral("The print server %1 cannot be reached: %2")
                               .arg(QString::fromUtf8(cupsServer()), lastError());
        return check;
    }
    const DestName n = splitName(name);
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.name.constData(), n.instanceOrNull());
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND)
            check.reason = QStringLiteral("The printer \"%1\" does not exist.").arg(name);
        else
            check.reason = QStringLiteral("The print server cannot be reached: %1").arg(lastError());
        return check;
    }
    const QString state = option(dest, "printer-state");
    const QString accepting = option(dest, "printer-is-accepting-jobs");
    const QString uri = option(dest, "printer-uri-supported");
    cupsFreeDests(1, dest);
    const bool stopped = state == u"5";
    const bool rejecting = accepting.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (!stopped && !rejecting) {
        check.ok = true;
        return check;
    }
    const QString message = printerAttributeText(uri, "printer-state-message");
    check.reason = rejecting ? QStringLiteral("The printer \"%1\" is not accepting jobs.").arg(name)
                             : QStringLiteral("The printer \"%1\" is stopped.").arg(name);
    if (!message.isEmpty()) check.reason += QLatin1Char(' ') + message;
    return check;
}

Submission submitPdf(const QString &printer, const QString &file, const QString &title, int copies,
                     const QString &media)
{
    Submission s;
    const DestName n = splitName(printer);
    // The instance's saved options first; the job's own settings win.
    int numOptions = 0;
    cups_option_t *options = nullptr;
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.name.constData(), n.instanceOrNull())) {
        for (int i = 0; i < dest->num_options; ++i) {
            const char *key = dest->options[i].name;
            // Attributes of the printer itself, not job options.
            if (strncmp(key, "printer-", 8) == 0 || strncmp(key, "device-", 7) == 0 ||
                strncmp(key, "marker-", 7) == 0 || strcmp(key, "auth-info-required") == 0)
                continue;
            numOptions = cupsAddOption(key, dest->options[i].value, numOptions, &options);
        }
        cupsFreeDests(1, dest);
    }
    numOptions = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), numOptions, &options);
    if (!media.isEmpty()) numOptions = cupsAddOption("media", media.toUtf8().constData(), numOptions, &options);
    s.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, n.name.constData(), QFile::encodeName(file).constData(),
                             title.toUtf8().constData(), numOptions, options);
    if (s.jobId <= 0) {
        s.jobId = 0;
        s.reason = lastError();
    }
    cupsFreeOptions(numOptions, options);
    return s;
}

bool cancelJob(const QString &printer, int jobId)
{
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, splitName(printer).name.constData(), jobId, 0) == IPP_STATUS_OK;
}

JobStatus jobStatus(int jobId)
{
    JobStatus st;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArray("ipp://localhost/jobs/") + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    static const char *const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) {
        st.reason = lastError();
        return st;
    }
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
        switch (ippGetInteger(a, 0)) {
        case IPP_JSTATE_PENDING:
            st.state = JobState::Pending;
            break;
        case IPP_JSTATE_HELD:
            st.state = JobState::Held;
            break;
        case IPP_JSTATE_PROCESSING:
            st.state = JobState::Processing;
            break;
        case IPP_JSTATE_STOPPED:
            st.state = JobState::Stopped;
            break;
        case IPP_JSTATE_CANCELED:
            st.state = JobState::Cancelled;
            break;
        case IPP_JSTATE_ABORTED:
            st.state = JobState::Aborted;
            break;
        case IPP_JSTATE_COMPLETED:
            st.state = JobState::Completed;
            break;
        default:
            break;
        }
    } else {
        st.reason = lastError();
    }
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        if (const char *s = ippGetString(a, 0, nullptr)) st.reason = QString::fromUtf8(s).trimmed();
    if (st.reason.isEmpty())
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            if (const char *s = ippGetString(a, 0, nullptr)) st.reason = QString::fromUtf8(s);
    ippDelete(response);
    return st;
}

} // namespace cups

#include "unResultado.h"

#include "unExcecoes.h"

QString TCampo::AsString() const
{
    if (m_valor.isNull())
        return QString();
    if (m_valor.metaType().id() == QMetaType::QDate)
        return m_valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (m_valor.metaType().id() == QMetaType::QDateTime)
        return m_valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (m_valor.metaType().id() == QMetaType::Double)
        return QString::number(m_valor.toDouble(), 'g', 15);
    return m_valor.toString();
}

qint64 TCampo::AsInteger() const
{
    if (m_valor.isNull())
        return 0;
    if (m_valor.metaType().id() == QMetaType::Double)
        return static_cast<qint64>(m_valor.toDouble());
    bool ok = false;
    const qint64 n = m_valor.toLongLong(&ok);
    if (ok)
        return n;
    return m_valor.toString().trimmed().toLongLong();
}

double TCampo::AsFloat() const
{
    if (m_valor.isNull())
        return 0.0;
    return m_valor.toDouble();
}

TDateTime TCampo::AsDateTime() const
{
    if (m_valor.isNull())
        return DataVazia;
    if (m_valor.metaType().id() == QMetaType::QDate)
        return Datas::DeQDate(m_valor.toDate());
    return Datas::DeQDateTime(m_valor.toDateTime());
}

namespace
{
// The index of a column by name (a QString or a Latin-1 literal), -1 when absent. Records read
// their columns in the order of their SELECT: the column after the last one found is tried
// first, so reading a whole row by name does not scan the list for each.
template <typename Nome>
int ProcurarColuna(const QStringList &colunas, qsizetype &seguinte, Nome nome)
{
    if (seguinte < colunas.size() && colunas[seguinte] == nome)
        return static_cast<int>(seguinte++);
    // The names the records ask for are upper case already: no copy of the name for them.
    qsizetype indice = colunas.indexOf(nome);
    if (indice < 0)
        indice = colunas.indexOf(QString(nome).toUpper());
    if (indice >= 0)
        seguinte = indice + 1;
    return static_cast<int>(indice);
}
} // namespace

int TResultado::IndiceColuna(const QString &nome) const
{
    return ProcurarColuna(m_colunas, m_colunaSeguinte, nome);
}

int TResultado::IndiceColuna(QLatin1String nome) const
{
    return ProcurarColuna(m_colunas, m_colunaSeguinte, nome);
}

TCampo TResultado::Campo(const QString &nome) const
{
    const int coluna = IndiceColuna(nome);
    if (coluna < 0)
        throw ENegocio(QStringLiteral("Campo não encontrado: %1").arg(nome));
    return Campo(coluna);
}

TCampo TResultado::Campo(QLatin1String nome) const
{
    const int coluna = IndiceColuna(nome);
    if (coluna < 0)
        throw ENegocio(QStringLiteral("Campo não encontrado: %1").arg(nome));
    return Campo(coluna);
}

TCampo TResultado::Campo(int coluna) const
{
    if (coluna < 0 || coluna >= m_colunas.size())
        throw ENegocio(QStringLiteral("Coluna inexistente: %1").arg(coluna));
    const QVariant valor = Fim() ? QVariant() : m_linhas[m_cursor][coluna];
    return TCampo(m_colunas[coluna], valor);
}

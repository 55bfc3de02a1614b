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

int TResultado::IndiceColuna(const QString &nome) const
{
    // The names the records ask for are upper case already: no copy of the name for them.
    const qsizetype indice = m_colunas.indexOf(nome);
    return static_cast<int>(indice >= 0 ? indice : m_colunas.indexOf(nome.toUpper()));
}

TCampo TResultado::Campo(const QString &nome) const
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

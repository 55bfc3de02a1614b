/*
 * Builds the SQL pieces that select or join rows by the five bond key columns: literal conditions,
 * a parameter condition with its matching value list, and column-to-column joins. It also reads a
 * key from a result row. Equality and hashing both compare the admission only by its whole day, so
 * keys that are equal always hash alike.
 */
#include "unChaveVinculo.h"

#include "unResultado.h"
#include "unUtilitarios.h"

#include <QHashFunctions>
#include <cmath>

QString TChaveVinculo::Condicao(const QString &prefixo) const
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3 AND %1NU_PIS = %4 AND "
                          "%1NU_CATEGORIA = %5 AND %1DT_ADMISSAO_VINCULO = %6")
        .arg(prefixo, TUtilitarios::SqlInteiro(TipoInscricao), TUtilitarios::SqlInteiroLongo(Inscricao),
             TUtilitarios::SqlInteiroLongo(PIS), TUtilitarios::SqlInteiro(Categoria),
             TUtilitarios::SqlData(DataAdmissao));
}

QString TChaveVinculo::CondicaoParametros(const QString &prefixo)
{
    return QStringLiteral("%1NU_TIPO_INSO_EMPRA = ? AND %1NU_INSCRICAO = ? AND %1NU_PIS = ? AND %1NU_CATEGORIA = ? AND "
                          "%1DT_ADMISSAO_VINCULO = ?")
        .arg(prefixo);
}

QVector<QVariant> TChaveVinculo::Parametros() const
{
    // Same order as CondicaoParametros: type, inscription, PIS, category, admission. All integers
    // are widened to qlonglong, and the admission is passed as a QDate.
    return {qlonglong(TipoInscricao), qlonglong(Inscricao), qlonglong(PIS), qlonglong(Categoria),
            Datas::ParaQDate(DataAdmissao)};
}

QString TChaveVinculo::Juncao(const QString &prefixoA, const QString &prefixoB)
{
    QStringList partes;
    // Juncao("A.", "B.") gives "A.NU_TIPO_INSO_EMPRA = B.NU_TIPO_INSO_EMPRA AND A.NU_INSCRICAO =
    // B.NU_INSCRICAO AND ..." in this column order.
    for (const char *coluna : {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NU_PIS", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO"})
        partes << prefixoA + QLatin1String(coluna) + QStringLiteral(" = ") + prefixoB + QLatin1String(coluna);
    return partes.join(QStringLiteral(" AND "));
}

bool TChaveVinculo::Completa() const
{
    return TipoInscricao > 0 && Inscricao > 0 && PIS > 0 && Categoria > 0 && DataAdmissao > 0;
}

namespace
{
qint64 DiaAdmissao(const TChaveVinculo &c)
{
    // Drops the time fraction, so admissions of 45000.2 and 45000.75 fall on the same day.
    return static_cast<qint64>(std::floor(c.DataAdmissao));
}
} // namespace

bool TChaveVinculo::operator==(const TChaveVinculo &outra) const
{
    return TipoInscricao == outra.TipoInscricao && Inscricao == outra.Inscricao && PIS == outra.PIS &&
           Categoria == outra.Categoria && DiaAdmissao(*this) == DiaAdmissao(outra);
}

size_t qHash(const TChaveVinculo &chave, size_t semente)
{
    // Hashes the day rather than the raw value to stay consistent with operator==.
    return qHashMulti(semente, chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria, DiaAdmissao(chave));
}

TChaveVinculo TChaveVinculo::DaLinha(const TResultado &linha)
{
    return {static_cast<int>(linha.Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger()),
            linha.Campo(QStringLiteral("NU_INSCRICAO")).AsInteger(), linha.Campo(QStringLiteral("NU_PIS")).AsInteger(),
            static_cast<int>(linha.Campo(QStringLiteral("NU_CATEGORIA")).AsInteger()),
            linha.Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime()};
}

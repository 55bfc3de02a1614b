#include "unPesquisaCadastro.h"

#include "unEmpresa.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"

namespace
{

using U = TUtilitarios;

const QString kSelectEmpresas = QStringLiteral(
    "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA EMP WHERE ");
const QString kOrdemEmpresas =
    QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

// Every bond of the worker with the employer's name; the employer row is optional so that a bond
// never disappears from the search because of it.
const QString kSelectVinculos =
    QStringLiteral("SELECT EMPREGADO.NO_EMPREGADO, VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, VINCULO.NU_PIS, "
                   "VINCULO.NU_CATEGORIA, VINCULO.DT_ADMISSAO_VINCULO, EMP.NO_RAZAO_SOCIAL "
                   "FROM SFGTBG03_EMPREGADO EMPREGADO "
                   "JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO ON VINCULO.NU_PIS = EMPREGADO.NU_PIS "
                   "LEFT JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                   "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO WHERE ");
const QString kOrdemVinculos =
    QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, VINCULO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                   "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA");

// The number in the digits of a typed text; 0 (written as Null, which matches nothing) when there
// are none or too many for a number.
qint64 Numero(const QString &texto)
{
    return U::TextoParaInteiroLongo(U::ExtrairDigitos(texto));
}

} // namespace

QString TPesquisaCadastro::CondicaoNome(const QString &coluna, const QString &parte)
{
    // The typed text is matched as it stands: the escape character and the two wildcards are
    // escaped before the pattern is quoted.
    QString literal = parte.trimmed().toUpper();
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    literal.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QStringLiteral("UPPER(%1) LIKE %2 ESCAPE '\\'")
        .arg(coluna, U::SqlTexto(QLatin1Char('%') + literal + QLatin1Char('%')));
}

QVector<TEmpresaEncontrada> TPesquisaCadastro::Empresas(const QString &condicao)
{
    const TResultadoPtr r = BancoDados()->OpenQuery(kSelectEmpresas + TEmpresa::CondicaoEmpregador() +
                                                    QStringLiteral(" AND ") + condicao + kOrdemEmpresas);
    QVector<TEmpresaEncontrada> empresas;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        empresas.push_back({static_cast<int>(r->Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger()),
                            r->Campo(QStringLiteral("NU_INSCRICAO")).AsInteger(),
                            r->Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed()});
    return empresas;
}

QVector<TVinculoEncontrado> TPesquisaCadastro::Vinculos(const QString &condicao)
{
    const TResultadoPtr r = BancoDados()->OpenQuery(kSelectVinculos + condicao + kOrdemVinculos);
    QVector<TVinculoEncontrado> vinculos;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        vinculos.push_back({TChaveVinculo::DaLinha(*r), r->Campo(QStringLiteral("NO_EMPREGADO")).AsString().trimmed(),
                            r->Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed()});
    return vinculos;
}

QVector<TEmpresaEncontrada> TPesquisaCadastro::EmpresasPorInscricao(const QString &inscricao)
{
    if (inscricao.trimmed().isEmpty())
        return {};
    return Empresas(QStringLiteral("EMP.NU_INSCRICAO = ") + U::SqlInteiroLongo(Numero(inscricao)));
}

QVector<TEmpresaEncontrada> TPesquisaCadastro::EmpresasPorNome(const QString &parte)
{
    if (parte.trimmed().isEmpty())
        return {};
    return Empresas(CondicaoNome(QStringLiteral("EMP.NO_RAZAO_SOCIAL"), parte));
}

QVector<TVinculoEncontrado> TPesquisaCadastro::VinculosPorPIS(const QString &pis)
{
    if (pis.trimmed().isEmpty())
        return {};
    return Vinculos(QStringLiteral("EMPREGADO.NU_PIS = ") + U::SqlInteiroLongo(Numero(pis)));
}

QVector<TVinculoEncontrado> TPesquisaCadastro::VinculosPorNome(const QString &parte)
{
    if (parte.trimmed().isEmpty())
        return {};
    return Vinculos(CondicaoNome(QStringLiteral("EMPREGADO.NO_EMPREGADO"), parte));
}

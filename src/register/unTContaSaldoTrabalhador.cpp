/*
 * Reads, writes, deletes and checks the bank's account rows (SFGTBG10_CONTA_EMPREGADO_FGTS) of
 * workers under their bonds. The object is its own bond key through the TChaveVinculo base, plus
 * the account fields. Consultar opens a result set, CarregarCampos copies the current row, and
 * LocalizarConta walks that set to one account. The worker, bond and rescission objects are
 * reached through Relacionado and are dropped by LiberarObjetos when another row is loaded.
 * Consultar, Gravar and Excluir turn a database failure into "0144" in Mensagem, the existence and
 * sum checks fall back to false or 0, and the grouped per-bond lists let the failure propagate.
 */
#include "unTContaSaldoTrabalhador.h"

#include "unArvore.h"
#include "unExcecoes.h"
#include "unRelacionado.h"
#include "unRescisao.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

using U = TUtilitarios;

namespace
{
// The code that Consultar, Gravar and Excluir store in Mensagem when the database raises EErro.
const QString kErroBanco = QStringLiteral("0144");

// Builds the body of an SQL IN list, e.g. {0, 2} gives "0,2". An empty list gives an empty string,
// so callers that may pass one put Null in its place, and IN (Null) matches no row.
QString ListaNumeros(const QList<int> &numeros)
{
    QStringList partes;
    for (int n : numeros)
        partes << QString::number(n);
    return partes.join(QLatin1Char(','));
}
} // namespace

TContaSaldoTrabalhador::TContaSaldoTrabalhador()
{
    Inicializar();
}

TContaSaldoTrabalhador::~TContaSaldoTrabalhador() = default;

// Sets every field to its empty state and sets the Select and From that Consultar joins with a
// condition. The column list must hold every name that CarregarCampos reads.
void TContaSaldoTrabalhador::Inicializar()
{
    DefinirChave(TChaveVinculo());
    MesMaiorCompetencia = 0;
    SituacaoContaEmpregado = 0;
    SituacaoPIS = 0;
    NumeroEmpregadoNolva = 0;
    SaldoRescisorio = 0.0;
    AnoMaiorCompetencia = 0;
    DataGravacaoArquivo = DataVazia;
    SituacaoContaEmpresa = 0;
    NumeroEmpresaNolva = 0;
    DataCreditoJuros = DataVazia;
    Select =
        QStringLiteral("SELECT CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
                       "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_NOLVA, CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, "
                       "CTAEPR.NU_SITUACAO_PIS, CTAEPR.VR_SALDO_RESCISORIO, CTAEPR.AA_MAIOR_COMPETENCIA, "
                       "CTAEPR.MM_MAIOR_COMPETENCIA, CTAEPR.DT_GRAVACAO_ARQUIVO, CTAEPR.NO_EMPREGADO, "
                       "CTAEPR.NU_SITUACAO_CONTA_EMPRESA, CTAEPR.NU_EMPRESA_NOLVA, CTAEPR.DT_CREDITO_JUROS");
    From = QStringLiteral("FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPR");
}

// Drops the related objects so that the next Trabalhador(), Vinculo() or Rescisao() is built anew.
// LocalizarConta calls it before loading another row, so the related records never belong to the
// previous account.
void TContaSaldoTrabalhador::LiberarObjetos()
{
    m_trabalhador.reset();
    m_vinculo.reset();
    m_rescisao.reset();
}

void TContaSaldoTrabalhador::CarregarCampos()
{
    TNegocio::CarregarCampos();
    // The key comes from the row through the base class, so Chave() and the related-record lookups
    // follow the current row.
    static_cast<TChaveVinculo &>(*this) = TChaveVinculo::DaLinha(DataSet());
    MesMaiorCompetencia = Inteiro("MM_MAIOR_COMPETENCIA");
    SituacaoContaEmpregado = Inteiro("NU_SITUACAO_CONTA_EMPREGADO");
    SituacaoPIS = Inteiro("NU_SITUACAO_PIS");
    NumeroEmpregadoNolva = InteiroLongo("NU_EMPREGADO_NOLVA");
    SaldoRescisorio = Valor("VR_SALDO_RESCISORIO");
    AnoMaiorCompetencia = Inteiro("AA_MAIOR_COMPETENCIA");
    DataGravacaoArquivo = Data("DT_GRAVACAO_ARQUIVO");
    SituacaoContaEmpresa = Inteiro("NU_SITUACAO_CONTA_EMPRESA");
    NumeroEmpresaNolva = InteiroLongo("NU_EMPRESA_NOLVA");
    DataCreditoJuros = Data("DT_CREDITO_JUROS");
}

// Slices the object down to its five key fields.
TChaveVinculo TContaSaldoTrabalhador::Chave() const
{
    return *this;
}

void TContaSaldoTrabalhador::DefinirChave(const TChaveVinculo &chave)
{
    static_cast<TChaveVinculo &>(*this) = chave;
}

// ------------------------------------------------------------------------------ related records

TTrabalhador &TContaSaldoTrabalhador::Trabalhador()
{
    // The worker is found by PIS alone, passed as text. The bond and the rescission below are
    // found by the full five-field key.
    return Relacionado(m_trabalhador, Carregar, [this](TTrabalhador &t) { t.LocalizarPIS(QString::number(PIS)); });
}

TVinculo &TContaSaldoTrabalhador::Vinculo()
{
    return Relacionado(m_vinculo, Carregar, [this](TVinculo &v) {
        v.LocalizarChave(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    });
}

TRescisao &TContaSaldoTrabalhador::Rescisao()
{
    return Relacionado(m_rescisao, Carregar, [this](TRescisao &r) {
        r.LocalizarRescisao(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    });
}

// ------------------------------------------------------------------------------ queries

bool TContaSaldoTrabalhador::Consultar(const QString &condicao, const QString &ordem)
{
    // Mensagem is cleared first so that a successful query never carries an older code.
    Mensagem.clear();
    // The condition goes right after FROM, so it may start with a JOIN, as
    // ListarPorEstadoMovimento's does, before its WHERE.
    QString sql = Select + QLatin1Char(' ') + From + QLatin1Char(' ') + condicao;
    // An ORDER BY is added only when ordem holds non-blank text.
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    try {
        DefinirDataSet(Banco().OpenQuery(sql));
        // On success the cursor is on the first row of the new result.
        Primeiro();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TContaSaldoTrabalhador::ListarPorEmpresa(const QString &ordem)
{
    // Lists every account of the employer in the current TipoInscricao and Inscricao, except those
    // in situation 3.
    return Consultar(QStringLiteral("WHERE CTAEPR.NU_TIPO_INSO_EMPRA = %1 AND CTAEPR.NU_INSCRICAO = %2 AND "
                                    "CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3")
                         .arg(U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao)),
                     ordem);
}

bool TContaSaldoTrabalhador::ListarPorPis(qint64 pis, const QString &ordem)
{
    return Consultar(QStringLiteral("WHERE CTAEPR.NU_PIS = %1 AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3")
                         .arg(U::SqlInteiroLongo(pis)),
                     ordem);
}

bool TContaSaldoTrabalhador::ListarPorVinculo(const QList<int> &situacoes)
{
    // With an empty list every situation except 3 is listed. A non-empty list selects exactly
    // those situations, so {3} lists only the no-account rows.
    const QString situacao =
        situacoes.isEmpty()
            ? QStringLiteral(" AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3")
            : QStringLiteral(" AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO IN (%1)").arg(ListaNumeros(situacoes));
    // A stable order: the first account is the same here and in the calculation's bulk read.
    return Consultar(QStringLiteral("WHERE ") + Chave().Condicao(QStringLiteral("CTAEPR.")) + situacao,
                     QStringLiteral("CTAEPR.NU_EMPREGADO_NOLVA"));
}

namespace
{

// One aggregate of the accounts of every bond, in one query: the accounts that match condicao
// (none: all), of one employer when inscricao is above 0, grouped by bond and kept by grupo
// (none: every group). ler takes the aggregate from its field.
template <typename T, typename Ler>
QList<std::pair<TChaveVinculo, T>> PorVinculo(TDBUtils &banco, const QString &agregado, QStringList condicoes, int tipo,
                                              qint64 inscricao, const QString &grupo, Ler ler)
{
    // An inscricao of 0 or less adds no employer filter, so the bonds of every employer are
    // grouped.
    if (inscricao > 0)
        condicoes << QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                         .arg(U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao));
    QString sql =
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, ") +
        agregado + QStringLiteral(" FROM SFGTBG10_CONTA_EMPREGADO_FGTS");
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // Grouping on the five key columns gives one row per bond. The aggregate is therefore column 5
    // (counting from 0), right after the key, which is the column ler reads.
    sql += QStringLiteral(" GROUP BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
    // HAVING filters on the aggregates. For example, SaldosPorVinculo keeps a bond only while its
    // largest balance is above 0.
    if (!grupo.isEmpty())
        sql += QStringLiteral(" HAVING ") + grupo;
    const TResultadoPtr r = banco.OpenQuery(sql);
    QList<std::pair<TChaveVinculo, T>> lista;
    lista.reserve(r->Quantidade());
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        lista.append({TChaveVinculo::DaLinha(*r), ler(r->Campo(5))});
    return lista;
}

} // namespace

QList<std::pair<TChaveVinculo, TDateTime>> TContaSaldoTrabalhador::UltimasGravacoes(const QList<int> &situacoes,
                                                                                    int tipo, qint64 inscricao)
{
    // An empty situations list becomes IN (Null). The result is then an empty list, not the bonds
    // of every situation.
    const QString situacao = QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO IN (%1)")
                                 .arg(situacoes.isEmpty() ? QStringLiteral("Null") : ListaNumeros(situacoes));
    return PorVinculo<TDateTime>(Banco(), QStringLiteral("MAX(DT_GRAVACAO_ARQUIVO) AS DT_GRAVACAO_ARQUIVO"), {situacao},
                                 tipo, inscricao, QString(), [](const auto &campo) { return campo.AsDateTime(); });
}

QList<std::pair<TChaveVinculo, double>> TContaSaldoTrabalhador::SaldosPorVinculo(int tipo, qint64 inscricao)
{
    // The sum takes in accounts of every situation. Example: accounts of 100 and 0 give the bond
    // 100, while accounts of 0 and 0 drop the bond through the HAVING.
    return PorVinculo<double>(Banco(), QStringLiteral("SUM(VR_SALDO_RESCISORIO) AS SOMA"), {}, tipo, inscricao,
                              QStringLiteral("MAX(VR_SALDO_RESCISORIO) > 0"),
                              [](const auto &campo) { return campo.AsFloat(); });
}

bool TContaSaldoTrabalhador::ListarPorEstadoMovimento(const QList<int> &estados, bool somenteEmpresa,
                                                      const QList<qint64> &numerosNolva)
{
    // The condition begins with the JOIN to the bond table, which Consultar places right after
    // FROM. An empty estados list becomes IN (Null), which lists nothing.
    QString condicao = QStringLiteral("JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC ON ") +
                       TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("CTAEPR.")) +
                       QStringLiteral(" WHERE %1 IN (%2) AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3")
                           .arg(EstadoMovimento::Coluna(QStringLiteral("VINC.")),
                                estados.isEmpty() ? QStringLiteral("Null") : ListaNumeros(estados));
    // With somenteEmpresa the bonds are narrowed to the employer in the current TipoInscricao and
    // Inscricao.
    if (somenteEmpresa)
        condicao += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = %1 AND VINC.NU_INSCRICAO = %2")
                        .arg(U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao));
    if (!numerosNolva.isEmpty())
        condicao += QStringLiteral(" AND CTAEPR.NU_EMPREGADO_NOLVA IN (%1)").arg(U::JuntarInteiros(numerosNolva));
    return Consultar(condicao, QString());
}

// Scans the current result from its first row. On a match it loads that row and leaves the cursor
// on it. Without a match the cursor ends past the last row, the fields keep their earlier values,
// and the method returns false.
bool TContaSaldoTrabalhador::LocalizarConta(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 numeroNolva,
                                            qint64 inscricao)
{
    TResultado &r = DataSet();
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        if (r.Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger() == tipo &&
            r.Campo(QStringLiteral("NU_CATEGORIA")).AsInteger() == categoria &&
            Datas::SoData(r.Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime()) == Datas::SoData(admissao) &&
            r.Campo(QStringLiteral("NU_INSCRICAO")).AsInteger() == inscricao &&
            r.Campo(QStringLiteral("NU_PIS")).AsInteger() == pis &&
            r.Campo(QStringLiteral("NU_EMPREGADO_NOLVA")).AsInteger() == numeroNolva) {
            LiberarObjetos();
            CarregarCampos();
            return true;
        }
    }
    return false;
}

// True when the current bond has a row in the table and some account of the same bond, joined C2
// to C1, holds a positive balance. condicaoExtra must begin with " AND " and use the C2 alias. A
// database failure reads as false.
bool TContaSaldoTrabalhador::ExisteSaldoCom(const QString &condicaoExtra)
{
    try {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT C1.NU_PIS FROM SFGTBG10_CONTA_EMPREGADO_FGTS C1 WHERE ") +
            Chave().Condicao(QStringLiteral("C1.")) +
            QStringLiteral(" AND EXISTS (SELECT C2.NU_PIS FROM SFGTBG10_CONTA_EMPREGADO_FGTS C2 WHERE ") +
            TChaveVinculo::Juncao(QStringLiteral("C2."), QStringLiteral("C1.")) + condicaoExtra +
            QStringLiteral(" AND C2.VR_SALDO_RESCISORIO > 0)"));
        return !r->Vazio();
    } catch (const EErro &) {
        return false;
    }
}

bool TContaSaldoTrabalhador::ExisteSaldo()
{
    return ExisteSaldoCom(QString());
}

bool TContaSaldoTrabalhador::ExisteSaldoPisSituacao2()
{
    return ExisteSaldoCom(QStringLiteral(" AND C2.NU_SITUACAO_PIS = 2"));
}

// A database failure also yields 0, so a 0 does not tell a bond without balance from a failed
// read.
double TContaSaldoTrabalhador::SomaSaldo()
{
    try {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") +
            Chave().Condicao());
        return r->Campo(QStringLiteral("SOMA")).AsFloat();
    } catch (const EErro &) {
        return 0.0;
    }
}

// ------------------------------------------------------------------------------ storage

bool TContaSaldoTrabalhador::Gravar(bool atualizarRescisao)
{
    // The worker's name is written from Trabalhador(), so that record must be filled before the
    // call.
    Mensagem.clear();
    try {
        // The account and the bond's rescission balance taken from it stand or fall together.
        TTransacaoPropria transacao(Banco());
        Banco().ExecSql(
            QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_NOLVA, "
                           "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                           "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_NOLVA, "
                           "DT_CREDITO_JUROS) VALUES (") +
            QStringList{QString::number(TipoInscricao), QString::number(Inscricao), QString::number(PIS),
                        U::SqlData(DataAdmissao), QString::number(Categoria), U::SqlTexto(Trabalhador().Nome),
                        QString::number(NumeroEmpregadoNolva), QString::number(SituacaoContaEmpregado),
                        QString::number(SituacaoPIS), QString::number(AnoMaiorCompetencia),
                        QString::number(MesMaiorCompetencia), U::SqlValor(SaldoRescisorio),
                        U::SqlData(DataGravacaoArquivo), QString::number(SituacaoContaEmpresa),
                        QString::number(NumeroEmpresaNolva), U::SqlData(DataCreditoJuros)}
                .join(QStringLiteral(", ")) +
            QLatin1Char(')'));
        if (atualizarRescisao) {
            TTrabalhador &trabalhador = Trabalhador();
            const bool ok =
                trabalhador.AtualizarSaldoRescisorio(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
            // The worker's message is copied whether the refresh succeeds or not. On failure the
            // method returns before Confirmar, so the inserted account is not confirmed.
            Mensagem = trabalhador.Mensagem;
            if (!ok)
                return false;
        }
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TContaSaldoTrabalhador::Excluir(bool somenteEmpresa, bool somenteNumeroNolva, bool ignorarFechados)
{
    Mensagem.clear();
    // The employer filter is the default, and the next step replaces it with the full bond key
    // unless somenteEmpresa is set. Example: somenteEmpresa false and somenteNumeroNolva true
    // deletes only the bond's rows carrying the current NumeroEmpregadoNolva.
    QString condicao = QStringLiteral("CTAEPG.NU_TIPO_INSO_EMPRA = %1 AND CTAEPG.NU_INSCRICAO = %2")
                           .arg(U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao));
    if (!somenteEmpresa)
        condicao = Chave().Condicao(QStringLiteral("CTAEPG."));
    if (somenteNumeroNolva)
        condicao += QStringLiteral(" AND CTAEPG.NU_EMPREGADO_NOLVA = ") + QString::number(NumeroEmpregadoNolva);
    // Each row is tested on its own bond, so one matching row never takes the rows of closed or
    // processed bonds (or of other bank numbers) with it.
    condicao += QStringLiteral(" AND EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE ") +
                TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("CTAEPG."));
    // Bonds in movement state 2 or 3 are spared, and a null state counts as 0. Accounts whose bond
    // row is absent never match the EXISTS clause, so they are never deleted.
    if (ignorarFechados)
        condicao += QStringLiteral(" AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) NOT IN (2,3)");
    condicao += QLatin1Char(')');
    try {
        Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ") + condicao);
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

// ------------------------------------------------------------------------------ checks

bool TContaSaldoTrabalhador::ValidarSituacaoConta()
{
    // Any situation above 3 is rejected. Situations 0 to 3 pass.
    Mensagem = SituacaoContaEmpregado > 3 ? QStringLiteral("0216") : QString();
    return Mensagem.isEmpty();
}

bool TContaSaldoTrabalhador::ValidarNumeroEmpregado()
{
    // An account in situation 3 must carry bank worker number 0.
    Mensagem = SituacaoContaEmpregado == 3 && NumeroEmpregadoNolva != 0 ? QStringLiteral("0282") : QString();
    return Mensagem.isEmpty();
}

bool TContaSaldoTrabalhador::ValidarSaldo()
{
    // Only an account in situation 0 may hold a positive balance. Example: situation 1 with a
    // balance of 10 gives "0379".
    Mensagem = SituacaoContaEmpregado != 0 && SaldoRescisorio > 0 ? QStringLiteral("0379") : QString();
    return Mensagem.isEmpty();
}

// Example: situation 0 with PIS situation 3 gives "0285", and situation 3 with PIS situation 1
// gives "0345".
bool TContaSaldoTrabalhador::ValidarSituacaoPIS()
{
    Mensagem.clear();
    const bool semConta = SituacaoContaEmpregado == 3;
    if (!semConta && SituacaoPIS != 1 && SituacaoPIS != 2)
        Mensagem = QStringLiteral("0285");
    else if (semConta && SituacaoPIS != 0)
        Mensagem = QStringLiteral("0345");
    return Mensagem.isEmpty();
}

// Zero and negative months and years pass when the account exists. Example: month 13 with year
// 1950 first gives "0034", which the year then turns into "0102".
bool TContaSaldoTrabalhador::ValidarMaiorCompetencia()
{
    Mensagem.clear();
    const bool semConta = SituacaoContaEmpregado == 3;
    if (semConta && MesMaiorCompetencia != 0)
        Mensagem = QStringLiteral("0286");
    else if (!semConta && MesMaiorCompetencia > 0 && MesMaiorCompetencia > 12)
        Mensagem = QStringLiteral("0034");
    // The year's finding replaces the month's.
    if (semConta && AnoMaiorCompetencia != 0)
        Mensagem = QStringLiteral("0286");
    else if (!semConta && AnoMaiorCompetencia > 0 && AnoMaiorCompetencia < 1967)
        Mensagem = QStringLiteral("0102");
    return Mensagem.isEmpty();
}

// A non-regular employer situation must leave the interest-credit date empty. A regular one (0)
// must hold a date no earlier than 1 January 1967.
bool TContaSaldoTrabalhador::ValidarContaEmpresa()
{
    Mensagem.clear();
    static const TDateTime inicio1967 = Datas::Codificar(1967, 1, 1);
    if (SituacaoContaEmpresa != 0 && !Datas::Vazia(DataCreditoJuros))
        Mensagem = QStringLiteral("0346");
    else if (SituacaoContaEmpresa == 0 && DataCreditoJuros < inicio1967)
        Mensagem = QStringLiteral("0369");
    return Mensagem.isEmpty();
}

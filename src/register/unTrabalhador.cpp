/*
 * Holds a worker (SFGTBG03_EMPREGADO) together with one of the worker's bonds
 * (SFGTBG04_VINCULO_EMPREGATICIO), read from a joined result that has one row per bond.
 * CarregarCampos fills the worker and a TVinculo created on first use from the same row.
 * ChaveVinculo() combines the bond key with the worker's PIS text and drives the existence checks,
 * inserts and deletes. Inserts write the worker, bond and rescission rows in transactions. Updates
 * are queued as parameter rows in a TAlteracoes batch and run as one statement per table. The
 * rescission balance is recomputed from the bank accounts of a bond or of a whole employer.
 */
#include "unTrabalhador.h"

#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unRescisao.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <cmath>

using U = TUtilitarios;

namespace
{

const QString kErroBanco = QStringLiteral("0144");

// Pads to eleven digits with leading zeros, e.g. 1234567 gives "00001234567". Longer numbers are
// not cut.
QString Onze(qint64 n)
{
    return QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0'));
}

// The checks accept the movement code in either case, but the bond queries join it with the
// movement table as stored: a lower-case code would hide the bond from every list.
QString CodigoMovimentacaoGravado(const TVinculo &v)
{
    return v.CodigoMovimentacao.trimmed().toUpper();
}

} // namespace

TTrabalhador::TTrabalhador()
{
    Inicializar();
}

TTrabalhador::~TTrabalhador() = default;

void TTrabalhador::Inicializar()
{
    // Columns are aliased because the two tables share names such as NU_PIS. CarregarCampos reads
    // these aliases, so the two must be changed together.
    Select = QStringLiteral(
        "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
        "EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, "
        "EMPREGADO.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, "
        "EMPREGADO.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, "
        "EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, "
        "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO, VINCULO.NU_CATEGORIA AS CATEGORIA, "
        "VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, "
        "VINCULO.CO_CBO AS CO_CBO_VINCULO, VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, "
        "VINCULO.DT_OPCAO AS DT_OPCAO_VINCULO, VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, "
        "VINCULO.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, "
        "VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, "
        "VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, "
        "VINCULO.IC_REPOSICAO_VAGAS AS IC_REPOSICAO_VAGAS_VINCULO, "
        "VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
        "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, "
        "VINCULO.DT_MOVIMENTACAO_VINCULO AS DT_MOVIMENTACAO_VINCULO, "
        "VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, "
        "VINCULO.NU_CONTA_BANCARIA AS NU_CONTA_BANCARIA_EMPREGADO ");
    // The join on PIS gives one row per bond, so a worker with three bonds appears three times.
    From = QStringLiteral("FROM SFGTBG03_EMPREGADO EMPREGADO   JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO   "
                          "ON VINCULO.NU_PIS = EMPREGADO.NU_PIS ");
}

void TTrabalhador::LiberarObjetos()
{
    m_vinculo.reset();
}

TVinculo &TTrabalhador::Vinculo()
{
    // The bond takes Carregar as it is when first created. Later changes to this object's Carregar
    // do not reach an existing bond.
    if (!m_vinculo) {
        m_vinculo = std::make_unique<TVinculo>();
        m_vinculo->Carregar = Carregar;
        m_vinculo->DefinirTrabalhador(this);
    }
    return *m_vinculo;
}

void TTrabalhador::CarregarCampos()
{
    TNegocio::CarregarCampos();
    // The worker's PIS text and the bond's numeric PIS both come from PIS_EMPREGADO.
    PIS = Onze(InteiroLongo("PIS_EMPREGADO"));
    const TCampo grau = Campo(QStringLiteral("GRAU_INSTRUCAO_EMPREGADO"));
    // A null education level becomes empty text. Otherwise it is padded to two digits, e.g. 7
    // gives "07".
    GrauInstrucao = grau.IsNull() ? QString() : QStringLiteral("%1").arg(grau.AsInteger(), 2, 10, QLatin1Char('0'));
    Nome = Campo(QStringLiteral("NO_EMPREGADO")).AsString();
    CTPS = Campo(QStringLiteral("NU_CTPS_EMPREGADO")).AsString();
    SerieCTPS = Campo(QStringLiteral("NU_SERIE_CTPS_EMPREGADO")).AsString();
    Sexo = Inteiro("IC_SEXO_EMPREGADO");
    DataNascimento = Data("DT_NASCIMENTO_EMPREGADO");
    const qint64 cpf = InteiroLongo("NU_INSCRICAO_CPF_EMPREGADO");
    // A CPF stored as 0 or null is kept as empty text, which ConferirCPF accepts.
    CPF = cpf == 0 ? QString() : Onze(cpf);

    TVinculo &v = Vinculo();
    v.TipoInscricao = Inteiro("TP_INSCRICAO");
    v.Inscricao = InteiroLongo("NU_INSCRICAO");
    v.PIS = InteiroLongo("PIS_EMPREGADO");
    v.Categoria = Inteiro("CATEGORIA");
    v.DataAdmissao = Data("DT_ADMISSAO");
    v.CodigoMovimentacao = Texto("CO_MOVIMENTACAO_VINCULO");
    v.CBO = Campo(QStringLiteral("CO_CBO_VINCULO")).AsString();
    v.CodigoSaque = Texto("CO_SAQUE_VINCULO");
    v.DataOpcao = Data("DT_OPCAO_VINCULO");
    v.TipoInscricaoTomador = Inteiro("NU_TIPO_INSO_TMDR_VINCULO");
    v.InscricaoTomador = InteiroLongo("NU_INSCRICAO_TMDR_VINCULO");
    v.AvisoPrevio = Inteiro("IC_AVISO_PREVIO_VINCULO");
    v.DataInicioAviso = Data("DT_INCO_AVISO_PRVO_VINCULO");
    v.ReposicaoVagas = Texto("IC_REPOSICAO_VAGAS_VINCULO");
    v.HorasSemanais = Inteiro("QT_HORAS_TRBS_SMNA_VINCULO");
    v.EstadoMovimento = Inteiro("IC_ESTADO_MOVIMENTO_VINCULO");
    v.DataMovimentacao = Data("DT_MOVIMENTACAO_VINCULO");
    const QString banco = Texto("NU_BANCO_CONTA_EMPREGADO");
    v.Banco = banco.isEmpty() ? QString() : U::NumeroOuVazio(U::CompletarCom(banco, QLatin1Char('0'), 3, true));
    v.Agencia = Texto("NU_AGENCIA_CONTA_EMPREGADO");
    v.Conta = Texto("NU_CONTA_BANCARIA_EMPREGADO");

    // Must run after the bond's category is set, because it reads Vinculo().Categoria.
    AplicarRegraCTPS();
}

void TTrabalhador::AplicarRegraCTPS()
{
    const int categoria = Vinculo().Categoria;
    // Each category is looked up once for the life of the object. Later changes to SFGTBT04 go
    // unseen until the object is rebuilt.
    auto semCTPS = m_categoriaSemCTPS.constFind(categoria);
    if (semCTPS == m_categoriaSemCTPS.constEnd()) {
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT IC_CTPS FROM SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = ") +
                              U::SqlInteiro(categoria));
        // A category without a row in the table keeps the card. Only an IC_CTPS of "N", after
        // trimming, clears it.
        semCTPS = m_categoriaSemCTPS.insert(
            categoria, !r->Vazio() && r->Campo(QStringLiteral("IC_CTPS")).AsString().trimmed() == QLatin1String("N"));
    }
    if (*semCTPS) {
        CTPS.clear();
        SerieCTPS.clear();
    }
}

TChaveVinculo TTrabalhador::ChaveVinculo() const
{
    // Without a bond object the key starts empty and only the PIS can be filled in.
    TChaveVinculo chave = m_vinculo ? m_vinculo->Chave() : TChaveVinculo();
    // The worker's PIS is the bond's: a bond built by hand may carry it only here.
    const qint64 pis = U::TextoParaInteiroLongo(U::ExtrairDigitos(PIS));
    // Only a positive PIS from the text replaces the bond's, so blank or unreadable text keeps the
    // bond's own PIS.
    if (pis > 0)
        chave.PIS = pis;
    return chave;
}

// ------------------------------------------------------------------------------ checks

QString TTrabalhador::ConferirPIS(const QString &pis)
{
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // The two literal PIS values are refused outright, whatever their check digit.
    if (pis.size() != 11 || U::TodosIguais(pis) || !U::SomenteNumeros(pis) || pis == QLatin1String("19999999991") ||
        pis == QLatin1String("12345678900"))
        return QStringLiteral("0109");
    const qint64 base = pis.left(10).toLongLong();
    // The first ten digits, read as one number, must fall between 1000000001 and 2499999999
    // inclusive.
    if (base < 1000000001LL || base > 2499999999LL)
        return QStringLiteral("0109");
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += pis[i].digitValue() * pesos[i];
    // The first ten digits are multiplied by the weights and summed. A remainder of 0 or 1 gives
    // digit 0, any other remainder r gives 11 − r. Example: a sum of 200 leaves 2, so the eleventh
    // digit must be 9.
    const int r = soma % 11;
    const int digito = r < 2 ? 0 : 11 - r;
    return digito == pis[10].digitValue() ? QString() : QStringLiteral("109");
}

QString TTrabalhador::ConferirCPF(const QString &cpf)
{
    // A CPF is optional, so blank text passes.
    if (U::Vazio(cpf))
        return QString();
    if (cpf.size() != 11 || !U::SomenteNumeros(cpf) || U::TodosZeros(cpf, 11))
        return QStringLiteral("0038");
    // The weights run down to 2: from 10 over the first nine digits for the tenth digit, from 11
    // over the first ten for the eleventh. Example: a sum of 295 leaves 9, so the digit must be 2.
    const auto digito = [&cpf](int quantidade) {
        int soma = 0;
        for (int i = 0; i < quantidade; ++i)
            soma += cpf[i].digitValue() * (quantidade + 1 - i);
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    if (digito(9) != cpf[9].digitValue() || digito(10) != cpf[10].digitValue())
        return QStringLiteral("0038");
    return QString();
}

bool TTrabalhador::ValidarPIS()
{
    Mensagem = ConferirPIS(PIS);
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarCPF()
{
    Mensagem = ConferirCPF(CPF);
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarGrauInstrucao()
{
    Mensagem.clear();
    // Blank text gives "0071". Text that is not numeric, or is absent from SFGTBT09, gives "0072".
    if (U::Vazio(GrauInstrucao))
        Mensagem = QStringLiteral("0071");
    else if (!U::SomenteNumeros(GrauInstrucao.trimmed()) ||
             !U::ExisteRegistro(QStringLiteral("NU_GRAU_INSTRUCAO"), QStringLiteral("SFGTBT09_TIPO_GRAU_INSTRUCAO"),
                                QStringLiteral("NU_GRAU_INSTRUCAO = ") +
                                    U::SqlInteiro(U::TextoParaInteiro(GrauInstrucao))))
        Mensagem = QStringLiteral("0072");
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarNome()
{
    Mensagem.clear();
    // An invalid name is rejected and left untouched.
    if (!U::NomeValido(Nome)) {
        Mensagem = QStringLiteral("0093");
        return false;
    }
    // A valid name is trimmed in place, so the object changes even when the digit check then
    // fails.
    Nome = Nome.trimmed();
    for (const QChar c : Nome)
        if (c.isDigit())
            Mensagem = QStringLiteral("0093");
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarCTPS(bool zeroProibido)
{
    Mensagem.clear();
    const QString ctps = CTPS.trimmed();
    // The variable diretor marks category 5, which must not carry a work card. For every other
    // category the card is required.
    const bool diretor = Vinculo().Categoria == 5;
    if (ctps.isEmpty())
        Mensagem = diretor ? QString() : QStringLiteral("0098");
    else if (!U::SomenteNumeros(ctps) || U::TodosIguais(ctps))
        Mensagem = QStringLiteral("0099");
    else if (diretor)
        Mensagem = QStringLiteral("0100");
    else if (zeroProibido && ctps.toLongLong() == 0)
        Mensagem = QStringLiteral("0098");
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarSerieCTPS(bool zeroProibido)
{
    Mensagem.clear();
    const QString serie = SerieCTPS.trimmed();
    // Category 5 must leave the series blank. For the other categories the zero check runs before
    // the all-equal check, so "00000" with zeroProibido gives "0118", not "0119".
    if (Vinculo().Categoria == 5) {
        if (!serie.isEmpty())
            Mensagem = QStringLiteral("0120");
    } else if (serie.isEmpty() || (zeroProibido && U::SomenteNumeros(serie) && serie.toLongLong() == 0)) {
        Mensagem = QStringLiteral("0118");
    } else if (!U::SomenteNumeros(serie) || U::TodosIguais(serie)) {
        Mensagem = QStringLiteral("0119");
    }
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarSexo()
{
    Mensagem.clear();
    // 0 means the sex was not given. Any value other than 1 or 2 is invalid.
    if (Sexo == 0)
        Mensagem = QStringLiteral("0121");
    else if (Sexo != 1 && Sexo != 2)
        Mensagem = QStringLiteral("0122");
    return Mensagem.isEmpty();
}

bool TTrabalhador::ValidarDataNascimento()
{
    Mensagem.clear();
    // A blank date gives "0329". Otherwise the value returned by AvaliarData chooses between
    // "0055" and "0053".
    if (Datas::Vazia(DataNascimento))
        Mensagem = QStringLiteral("0329");
    else if (U::AvaliarData(DataNascimento) == 1)
        Mensagem = QStringLiteral("0055");
    else if (U::AvaliarData(DataNascimento) == 2)
        Mensagem = QStringLiteral("0053");
    return Mensagem.isEmpty();
}

// The sense is inverted: true means the bond already exists and sets "0208". A database failure is
// not caught here.
bool TTrabalhador::ExisteVinculo()
{
    Mensagem.clear();
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral("SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO FROM SFGTBG03_EMPREGADO EMPREGADO "
                       "JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO ON (VINCULO.NU_PIS = EMPREGADO.NU_PIS) WHERE ") +
        ChaveVinculo().Condicao(QStringLiteral("VINCULO.")));
    if (r->Vazio())
        return false;
    Mensagem = QStringLiteral("0208");
    return true;
}

// ------------------------------------------------------------------------------ queries

bool TTrabalhador::Consultar(const QString &resto)
{
    // resto carries the WHERE and ORDER BY clauses.
    return Abrir(Select + QLatin1Char(' ') + From + QLatin1Char(' ') + resto);
}

bool TTrabalhador::LocalizarVinculoTrabalhador(int tipo, const QString &inscricao, TDateTime admissao, int categoria,
                                               const QString &pis)
{
    Mensagem.clear();
    try {
        // The PIS and the inscription are converted straight from text here. LocalizarPIS below
        // first extracts the digits.
        return Consultar(QStringLiteral("WHERE VINCULO.NU_INSCRICAO = %1 AND VINCULO.NU_TIPO_INSO_EMPRA = %2 AND "
                                        "VINCULO.NU_CATEGORIA = %3 AND VINCULO.DT_ADMISSAO_VINCULO = %4 AND "
                                        "EMPREGADO.NU_PIS = %5 ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS")
                             .arg(U::SqlInteiroLongo(U::TextoParaInteiroLongo(inscricao)), U::SqlInteiro(tipo),
                                  U::SqlInteiro(categoria), U::SqlData(admissao),
                                  U::SqlInteiroLongo(U::TextoParaInteiroLongo(pis))));
    } catch (const EErro &) {
        // The code is stored and the exception is raised again, whereas LocalizarPIS returns false
        // instead.
        Mensagem = kErroBanco;
        throw;
    }
}

bool TTrabalhador::LocalizarPIS(const QString &pis)
{
    Mensagem.clear();
    try {
        return Consultar(QStringLiteral("WHERE EMPREGADO.NU_PIS = ") +
                         U::SqlInteiroLongo(U::TextoParaInteiroLongo(U::ExtrairDigitos(pis))));
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

// Scans the current result and leaves the cursor on the match, or past the last row. Empty text is
// returned both when no row matches and when the stored name is empty.
QString TTrabalhador::NomePorPIS(const QString &pis)
{
    TResultado &r = DataSet();
    const qint64 procurado = U::TextoParaInteiroLongo(U::ExtrairDigitos(pis));
    for (r.Primeiro(); !r.Fim(); r.Proximo())
        if (r.Campo(QStringLiteral("PIS_EMPREGADO")).AsInteger() == procurado)
            return r.Campo(QStringLiteral("NO_EMPREGADO")).AsString();
    return QString();
}

bool TTrabalhador::ListarEmMovimento()
{
    // Lists the bonds in movement state 1, ordered by their key.
    return Consultar(QStringLiteral("WHERE VINCULO.IC_ESTADO_MOVIMENTO = 1 ORDER BY VINCULO.NU_TIPO_INSO_EMPRA, "
                                    "VINCULO.NU_INSCRICAO, VINCULO.NU_PIS, VINCULO.DT_ADMISSAO_VINCULO, "
                                    "VINCULO.NU_CATEGORIA"));
}

bool TTrabalhador::ListarTrabalhadores()
{
    return Consultar(QStringLiteral("ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                                    "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

bool TTrabalhador::LocalizarPorNome(const QString &parte)
{
    // parte is wrapped in % signs for a substring match, so a % or _ inside it also acts as a
    // wildcard.
    return Consultar(QStringLiteral("WHERE EMPREGADO.NO_EMPREGADO LIKE %1 ORDER BY EMPREGADO.NO_EMPREGADO, "
                                    "EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, "
                                    "VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA")
                         .arg(U::SqlTexto(QLatin1Char('%') + parte + QLatin1Char('%'))));
}

bool TTrabalhador::ListarDaEmpresa(const QString &tipo, const QString &inscricao)
{
    // The inner join keeps only bonds that have a rescission row. The left join still lists a bond
    // whose employer row is absent, with a null NO_RAZAO_SOCIAL.
    return Abrir(
        Select + QStringLiteral(", EMP.NO_RAZAO_SOCIAL ") + From +
        QStringLiteral(" LEFT OUTER JOIN SFGTBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                       "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
                       "INNER JOIN SFGTBG06_INFORMACAO_RESCISAO INFO_RESC ON ") +
        TChaveVinculo::Juncao(QStringLiteral("INFO_RESC."), QStringLiteral("VINCULO.")) +
        QStringLiteral(" WHERE VINCULO.NU_TIPO_INSO_EMPRA = %1 AND VINCULO.NU_INSCRICAO = %2 "
                       "ORDER BY EMPREGADO.NO_EMPREGADO")
            .arg(U::SqlInteiro(U::TextoParaInteiro(tipo)),
                 U::SqlInteiroLongo(U::TextoParaInteiroLongo(U::ExtrairDigitos(inscricao)))));
}

// ------------------------------------------------------------------------------ storage

void TTrabalhador::GravarTrabalhador(bool existe)
{
    // An existing worker is only updated, through Alterar(true), which touches the worker table
    // alone and opens its own transaction.
    if (existe) {
        Alterar(true);
        return;
    }
    // The PIS comes from ChaveVinculo(), so the worker's PIS text takes precedence over the
    // bond's. A sex of 0 is stored as Null.
    Banco().ExecSql(
        QStringLiteral(
            "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
            "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
            .arg(QString::number(ChaveVinculo().PIS), U::SqlInteiro(U::TextoParaInteiro(GrauInstrucao)),
                 U::SqlTexto(Nome), U::SqlTexto(CTPS.trimmed()), U::SqlTexto(SerieCTPS.trimmed()),
                 U::SqlTexto(Sexo > 0 ? QString::number(Sexo) : QString()), U::SqlData(DataNascimento),
                 U::SqlTexto(CPF.trimmed())));
}

void TTrabalhador::GravarVinculo()
{
    TVinculo &v = Vinculo();
    // The employer gives the inscription; a bond whose employer is not loaded keeps its own.
    TEmpresa &empresa = v.Empresa();
    const bool daEmpresa = empresa.TipoInscricao > 0;
    const int tipo = daEmpresa ? empresa.TipoInscricao : v.TipoInscricao;
    const qint64 inscricao = daEmpresa ? U::TextoParaInteiroLongo(empresa.InscricaoFormatada()) : v.Inscricao;
    Banco().ExecSql(
        QStringLiteral(
            "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, "
            "NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, "
            "QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, "
            "NU_AGENCIA_CONTA, NU_CONTA_BANCARIA) VALUES (") +
        QStringList{QString::number(tipo),
                    QString::number(inscricao),
                    QString::number(ChaveVinculo().PIS),
                    QString::number(v.Categoria),
                    U::SqlData(v.DataAdmissao),
                    U::SqlTexto(CodigoMovimentacaoGravado(v)),
                    U::SqlTexto(v.CBO.trimmed()),
                    U::SqlTexto(v.CodigoSaque.trimmed()),
                    U::SqlData(v.DataOpcao),
                    U::SqlInteiro(v.TipoInscricaoTomador),
                    U::SqlInteiroLongo(v.InscricaoTomador),
                    U::SqlInteiro(v.AvisoPrevio),
                    U::SqlData(v.DataInicioAviso),
                    U::SqlTexto(v.ReposicaoVagas.trimmed().toUpper()),
                    U::SqlInteiro(v.HorasSemanais),
                    QStringLiteral("0"),
                    U::SqlData(v.DataMovimentacao),
                    U::SqlTexto(v.Banco.trimmed()),
                    U::SqlTexto(v.Agencia.trimmed()),
                    U::SqlTexto(v.Conta.trimmed())}
            .join(QStringLiteral(", ")) +
        QLatin1Char(')'));
    // The written key is copied back into the bond, so GravarRescisao, which runs next in
    // GravarNovo, keys its row exactly like the bond row.
    v.TipoInscricao = tipo;
    v.Inscricao = inscricao;
    v.PIS = ChaveVinculo().PIS;
    v.EstadoMovimento = 0;
}

void TTrabalhador::GravarRescisao()
{
    // Must run after GravarVinculo, because it takes its key from the bond's fields as they were
    // written back.
    const TChaveVinculo chave = ChaveVinculo();
    const TRescisao &r = Vinculo().Rescisao();
    Banco().ExecSql(
        QStringLiteral(
            "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
            "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
            "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (") +
        QStringList{QString::number(chave.TipoInscricao), QString::number(chave.Inscricao), QString::number(chave.PIS),
                    QString::number(chave.Categoria), U::SqlData(chave.DataAdmissao), U::SqlData(r.DataDissidio),
                    U::SqlValor(r.ValorDissidio), U::SqlValor(r.RemuneracaoAnterior),
                    U::SqlValor(r.RemuneracaoRescisao), U::SqlValor(r.AvisoPrevio),
                    U::SqlTexto(r.TipoPensao.trimmed().toUpper()), U::SqlValor(r.ValorPensao),
                    U::SqlTexto(r.OrigemSaldo.trimmed()), U::SqlValor(r.SaldoRescisorio)}
            .join(QStringLiteral(", ")) +
        QLatin1Char(')'));
}

// Returns false, with "0208", before anything is written when the bond already exists. Leaving
// this way skips Confirmar.
bool TTrabalhador::Gravar()
{
    Mensagem.clear();
    try {
        TTransacaoPropria transacao(Banco());
        if (ExisteVinculo())
            return false;
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") +
                              U::SqlInteiroLongo(ChaveVinculo().PIS));
        // When the worker row is already stored, GravarNovo updates it instead of inserting it.
        GravarNovo(!r->Vazio());
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        throw;
    }
}

bool TTrabalhador::GravarNovo(bool trabalhadorCadastrado)
{
    Mensagem.clear();
    try {
        TTransacaoPropria transacao(Banco());
        // The order is worker, then bond, then rescission. The rescission key depends on the bond
        // key that GravarVinculo writes back.
        GravarTrabalhador(trabalhadorCadastrado);
        GravarVinculo();
        GravarRescisao();
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        throw;
    }
}

namespace
{

// Parameter values as the SQL literals would have written them: blank text, a zero number and the
// empty date as Null; amounts as whole cents (see kCentavos).
QVariant ParTexto(const QString &texto)
{
    // Blank text is sent as Null, e.g. "  " becomes Null.
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}
QVariant ParNumero(qint64 n)
{
    // Zero is sent as Null, so a code of 0 can never be stored as 0.
    return n == 0 ? QVariant() : QVariant(qlonglong(n));
}
QVariant ParData(TDateTime data)
{
    return Datas::Vazia(data) || data == DataInvalida ? QVariant() : QVariant(Datas::ParaQDate(data));
}
QVariant ParCentavos(double valor)
{
    // Rounds to the nearest cent instead of truncating. Example: 19.9 × 100 is 1989.99999… in a
    // double, and llround gives 1990.
    return QVariant(qlonglong(std::llround(valor * 100.0)));
}
// Turns whole cents back into an amount in SQL, e.g. 1990 gives 19.90.
const QString kCentavos = QStringLiteral("CAST(? AS BIGINT) * 0.01");
const QString kOndeChave =
    QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND "
                   "DT_ADMISSAO_VINCULO = ?");

} // namespace

const QString &TTrabalhador::SqlAlteracao(TTabelaAlterada tabela)
{
    // The array is indexed by TTabelaAlterada, so its order must follow that enum. Each
    // statement's ? order must match the vectors that AcrescentarAlteracao builds.
    static const QString sql[] = {
        // A director has no work card: the first parameter of each card column keeps the stored one.
        QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = ?, NO_EMPREGADO = ?, IC_SEXO = ?, "
                       "DT_NASCIMENTO = ?, NU_INSCRICAO_CPF = ?, "
                       "NU_CTPS = CASE WHEN CAST(? AS SMALLINT) = 1 THEN NU_CTPS ELSE CAST(? AS VARCHAR(7)) END, "
                       "NU_SERIE_CTPS = CASE WHEN CAST(? AS SMALLINT) = 1 THEN NU_SERIE_CTPS "
                       "ELSE CAST(? AS VARCHAR(5)) END WHERE NU_PIS = ?"),
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = ?, CO_CBO = ?, CO_SAQUE = ?, "
                       "DT_OPCAO = ?, NU_TIPO_INSO_TMDR = ?, NU_INSCRICAO_TMDR = ?, IC_AVISO_PREVIO = ?, "
                       "DT_INICIO_AVISO_PRVO = ?, IC_REPOSICAO_VAGAS = ?, QT_HORAS_TRBS_SMNA = ?, "
                       "IC_ESTADO_MOVIMENTO = ?, DT_MOVIMENTACAO_VINCULO = ?, NU_BANCO_CONTA = ?, "
                       "NU_AGENCIA_CONTA = ?, NU_CONTA_BANCARIA = ?, IC_VALIDACAO_VINCULO = 'N'") +
            kOndeChave,
        QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = ?, VR_DISSIDIO = %1, "
                       "VR_REMUNERACAO_ANTERIOR_RSCSO = %1, VR_REMUNERACAO_RESCISAO = %1, VR_AVISO_PREVIO = %1, "
                       "VR_SALDO_RESCISORIO = %1, IC_ORIGEM_SALDO_RESCISORIO = ?, IC_TIPO_PNSO_ALMNA = ?, "
                       "VR_PENSAO_ALMNA = %1")
                .arg(kCentavos) +
            kOndeChave,
    };
    return sql[static_cast<int>(tabela)];
}

void TTrabalhador::AcrescentarAlteracao(TAlteracoes &lote, bool soTrabalhador)
{
    const qint64 pis = ChaveVinculo().PIS;
    QVector<QVariant> trabalhador{ParNumero(U::TextoParaInteiro(GrauInstrucao)), ParTexto(Nome),
                                  Sexo > 0 ? QVariant(QString::number(Sexo)) : QVariant(), ParData(DataNascimento),
                                  ParTexto(CPF)};
    // A value of 1 for category 5 makes both card columns keep their stored values. 0 writes the
    // new ones.
    const qlonglong manterCTPS = Vinculo().Categoria == 5 ? 1 : 0;
    // Ten parameters in the statement's order: five worker fields, keep flag and card, keep flag
    // and series, then the PIS for the WHERE.
    trabalhador << manterCTPS << ParTexto(CTPS) << manterCTPS << ParTexto(SerieCTPS) << qlonglong(pis);
    lote[static_cast<int>(TTabelaAlterada::Trabalhador)].push_back(trabalhador);
    // With soTrabalhador only the worker row is queued.
    if (soTrabalhador)
        return;
    TVinculo &v = Vinculo();
    // The five key parameters are appended last to the bond and rescission rows, to fill
    // kOndeChave.
    const QVector<QVariant> chave = ChaveVinculo().Parametros();
    lote[static_cast<int>(TTabelaAlterada::Vinculo)].push_back(
        QVector<QVariant>{ParTexto(CodigoMovimentacaoGravado(v)), ParTexto(v.CBO), ParTexto(v.CodigoSaque),
                          ParData(v.DataOpcao), ParNumero(v.TipoInscricaoTomador), ParNumero(v.InscricaoTomador),
                          ParNumero(v.AvisoPrevio), ParData(v.DataInicioAviso), ParTexto(v.ReposicaoVagas.toUpper()),
                          ParNumero(v.HorasSemanais), qlonglong(v.EstadoMovimento), ParData(v.DataMovimentacao),
                          ParTexto(v.Banco), ParTexto(v.Agencia), ParTexto(v.Conta)} +
        chave);
    const TRescisao &r = v.Rescisao();
    lote[static_cast<int>(TTabelaAlterada::Rescisao)].push_back(
        QVector<QVariant>{ParData(r.DataDissidio), ParCentavos(r.ValorDissidio), ParCentavos(r.RemuneracaoAnterior),
                          ParCentavos(r.RemuneracaoRescisao), ParCentavos(r.AvisoPrevio),
                          ParCentavos(r.SaldoRescisorio), ParTexto(r.OrigemSaldo), ParTexto(r.TipoPensao.toUpper()),
                          ParCentavos(r.ValorPensao)} +
        chave);
    // The bond is marked consistent once its rows are queued, before anything is written.
    v.Inconsistente = false;
}

bool TTrabalhador::GravarAlteracoes(TDBUtils &banco, TAlteracoes &lote)
{
    bool todas = true;
    // Every table runs even after one has failed, and each list is cleared so the batch can be
    // reused.
    for (int tabela = 0; tabela < static_cast<int>(lote.size()); ++tabela) {
        if (!lote[tabela].isEmpty()) {
            const QVector<int> afetadas =
                banco.ExecSqlLote(SqlAlteracao(static_cast<TTabelaAlterada>(tabela)), lote[tabela]);
            // A row that matched nothing, with 0 affected, makes the whole result false.
            todas = todas && !afetadas.contains(0);
        }
        lote[tabela].clear();
    }
    return todas;
}

bool TTrabalhador::Alterar(bool soTrabalhador)
{
    Mensagem.clear();
    try {
        TTransacaoPropria transacao(Banco());
        TAlteracoes lote;
        AcrescentarAlteracao(lote, soTrabalhador);
        // Example: a stored worker whose bond row is absent updates 0 bond rows. The result is
        // false and the method throws before Confirmar.
        if (!GravarAlteracoes(Banco(), lote)) {
            // A row that is not stored: the others' updates go back with the transaction.
            Mensagem = kErroBanco;
            throw EBancoDados(QStringLiteral("vínculo não cadastrado"));
        }
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        throw;
    }
}

void TTrabalhador::ExcluirVinculos(TDBUtils &banco, const QString &condicao)
{
    // The same unprefixed condition is applied to each table, so it may use only the key columns
    // they share. The bond table comes last, after the tables that follow its key.
    for (const char *tabela :
         {"SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG06_INFORMACAO_RESCISAO",
          "SFGTBG05_ALTERACAO_CADASTRAL", "SFGTBG04_VINCULO_EMPREGATICIO"})
        banco.ExecSql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ") + condicao);
}

void TTrabalhador::ExcluirTrabalhadoresSemVinculo(TDBUtils &banco)
{
    // Deletes every worker without a bond, of any employer.
    banco.ExecSql(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO EMPR  WHERE  NOT EXISTS (SELECT * FROM "
                                 "SFGTBG04_VINCULO_EMPREGATICIO VINC        WHERE VINC.NU_PIS = EMPR.NU_PIS) "));
}

bool TTrabalhador::Excluir(bool empresaInteira)
{
    Mensagem.clear();
    const TChaveVinculo chave = ChaveVinculo();
    // empresaInteira deletes every bond of the employer. Otherwise only the current bond is
    // deleted.
    const QString condicao = empresaInteira
                                 ? QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                       .arg(U::SqlInteiro(chave.TipoInscricao), U::SqlInteiroLongo(chave.Inscricao))
                                 : chave.Condicao();
    try {
        TTransacaoPropria transacao(Banco());
        ExcluirVinculos(Banco(), condicao);
        if (empresaInteira) {
            ExcluirTrabalhadoresSemVinculo(Banco());
        } else {
            const QString pis = U::SqlInteiroLongo(chave.PIS);
            const TResultadoPtr r = Banco().OpenQuery(
                QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA) AS TOT_TRABALHADOR FROM SFGTBG04_VINCULO_EMPREGATICIO "
                               "WHERE NU_PIS = ") +
                pis);
            // The worker row goes only once no bond of that PIS remains.
            if (r->Campo(QStringLiteral("TOT_TRABALHADOR")).AsInteger() == 0)
                Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + pis);
        }
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        throw;
    }
}

// ------------------------------------------------------------------------------ balances

bool TTrabalhador::AtualizarSaldoRescisorio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    const TChaveVinculo chave{tipo, inscricao, pis, categoria, admissao};
    // An incomplete key returns false before Mensagem is cleared, so the earlier message stays.
    if (!chave.Completa())
        return false;
    Mensagem.clear();
    try {
        Banco().ExecSql(SqlAtualizacaoSaldo(chave.Condicao(QStringLiteral("RESC."))));
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

QString TTrabalhador::SqlAtualizacaoSaldo(const QString &condicao)
{
    // The bond's balance is that of its accounts of PIS situation 1; it comes from the bank when
    // any account holds a balance, and without one no interest on it remains.
    const QString contas = QStringLiteral("FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ") +
                           TChaveVinculo::Juncao(QStringLiteral("CTA."), QStringLiteral("RESC."));
    const QString comSaldo = QStringLiteral("(SELECT COALESCE(SUM(CTA.VR_SALDO_RESCISORIO), 0) %1) > 0").arg(contas);
    return QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_SALDO_RESCISORIO = (SELECT "
                          "COALESCE(SUM(CTA.VR_SALDO_RESCISORIO), 0) %1 AND CTA.NU_SITUACAO_PIS = 1), "
                          "IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN %2 THEN 'C' ELSE 'N' END, "
                          "VR_JAM_SALDO_RESCISORIO = CASE WHEN %2 THEN RESC.VR_JAM_SALDO_RESCISORIO ELSE 0 END "
                          "WHERE %3")
        .arg(contas, comSaldo, condicao);
}

// Refreshes the bonds of one employer whose movement state is 0 or 1, with a null state counted as
// 0. Bonds that neither have origin 'C' nor have any account keep their stored balance. Unlike the
// single-bond refresh, the origin follows the situation-1 sum and the interest column is left
// untouched.
bool TTrabalhador::AtualizarSaldosRescisorios(int tipo, qint64 inscricao)
{
    Mensagem.clear();
    // Only PIS situation 1 counts into a bond's balance, as in the single-bond refresh.
    const QString soma = QStringLiteral("(SELECT COALESCE(SUM(CTA.VR_SALDO_RESCISORIO), 0) FROM "
                                        "SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE ") +
                         TChaveVinculo::Juncao(QStringLiteral("CTA."), QStringLiteral("RESC.")) +
                         QStringLiteral(" AND CTA.NU_SITUACAO_PIS = 1)");
    try {
        Banco().ExecSql(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_SALDO_RESCISORIO = %1, "
                                       "IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN %1 > 0 THEN 'C' ELSE 'N' END "
                                       "WHERE RESC.NU_TIPO_INSO_EMPRA = %2 AND RESC.NU_INSCRICAO = %3 "
                                       "AND EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC WHERE %4 "
                                       "AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) IN (0, 1)) "
                                       "AND (RESC.IC_ORIGEM_SALDO_RESCISORIO = 'C' OR EXISTS (SELECT 1 FROM "
                                       "SFGTBG10_CONTA_EMPREGADO_FGTS CTA WHERE %5))")
                            .arg(soma, U::SqlInteiro(tipo), U::SqlInteiroLongo(inscricao),
                                 TChaveVinculo::Juncao(QStringLiteral("VINC."), QStringLiteral("RESC.")),
                                 TChaveVinculo::Juncao(QStringLiteral("CTA."), QStringLiteral("RESC."))));
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

/*
 * Generates the rescission file of the open collection. It writes a header, then for each employer
 * a record 10, records 40, 42 and 44–46 for each of its bonds and a totals record 80, and finally
 * the file's totals record 90. Processar resets the state and calls Gerar. Gerar reads the payment
 * date and the responsible party and asks for the destination. Then, in one transaction, it reads
 * the collection's lookups, writes the records, stores guides and registry rows, closes the
 * collection, seals the file under a provisional name and commits. Every record goes through
 * Acrescentar, which numbers it, checks it and reads it back through m_leitor to fill the guide
 * objects. Findings made while the transaction is open wait in m_pendentes until Processar records
 * them.
 */
#include "unTArqRescisorio.h"

#include "unAliquotas.h"
#include "unAlteracaoCadastral.h"
#include "unDialogos.h"
#include "unEmpresa.h"
#include "unEndereco.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unProtocolo.h"
#include "unRescisao.h"
#include "unRescisoesLidas.h"
#include "unResponsavel.h"
#include "unSelagem.h"
#include "unTCalculo.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTexto1252.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using U = TUtilitarios;

namespace
{

// Written in record 10 where the barcode goes; its typed line also keys the employer's guide until
// FecharEmpresa replaces both with the real code.
const QString kProvisorio = QString(44, QLatin1Char('9'));
const QString kTabelaGuias = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA");
// Complement items per record 44, 45 or 46; each item takes 21 characters (year 4, month 2, value
// 15).
constexpr int kItensPorRegistro = 21;
// A new guide number is drawn when the one made clashes with a stored guide.
constexpr int kTentativasCodigo = 5;

// Stops the generation: the transaction is rolled back and Mensagem says why.
struct EInterrompida {
};

QString Codigo(int codigo)
{
    // Formats an inconsistency number as a four-digit code, so 377 becomes "0377" and 62 becomes
    // "0062".
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

// The version of the program as the header carries it: the dots removed, five digits.
QString VersaoCabecalho()
{
    // The dots are removed, so a version "1.2.3" becomes "123" before CompletarCom fills it with
    // zeros to five characters.
    QString versao = U::VersaoSistema(false).trimmed();
    versao.remove(QLatin1Char('.'));
    return U::CompletarCom(versao, QLatin1Char('0'), 5, true);
}

} // namespace

void TArqRescisorio::TSomas::Somar(const TSomas &outra)
{
    // The employer's sums are added to the file's; all seven are whole cents.
    Remuneracao += outra.Remuneracao;
    Deposito += outra.Deposito;
    Jam += outra.Jam;
    Multa += outra.Multa;
    Contribuicao += outra.Contribuicao;
    MultaContribuicao += outra.MultaContribuicao;
    SaldoRescisorio += outra.SaldoRescisorio;
}

TArqRescisorio::TArqRescisorio()
    : m_responsavel(std::make_unique<TResponsavel>()), m_protocolo(std::make_unique<TProtocolo>()),
      m_leitor(std::make_unique<TArqGuia>()), m_guiaEmpresa(std::make_unique<TGuiaEmpresa>()),
      m_guiaTrabalhador(std::make_unique<TGuiaTrabalhador>()), m_aliquotas(std::make_unique<TAliquotas>()),
      m_rescisoes(std::make_unique<TRescisoesLidas>())
{
    TipoArquivo = TipoArquivoRescisorio;
    Prefixo = QStringLiteral("FE");
    // The registry and the reader work on the same file type as this generator.
    m_protocolo->TipoArquivo = TipoArquivoRescisorio;
    m_leitor->TipoArquivo = TipoArquivoRescisorio;
    m_leitor->TipoGuia = TipoArquivoRescisorio;
    // Loaded at creation: saving a file again from its lines needs it too.
    m_responsavel->CarregarResponsavel();
}

TArqRescisorio::~TArqRescisorio() = default;

// ------------------------------------------------------------------------------ the generation

bool TArqRescisorio::Processar()
{
    // A tracker that no one watches, for callers that show no progress.
    TAcompanhamento ninguem;
    return Processar(ninguem);
}

bool TArqRescisorio::Processar(TAcompanhamento &acompanhamento)
{
    // Counters, lines and pending findings start empty on every run.
    Reiniciar();
    bool ok = false;
    try {
        ok = Gerar(acompanhamento);
    } catch (const EInterrompida &) {
        // Thrown only when Mensagem already carries the code that stopped the run.
        ok = false;
    } catch (const EErro &erro) {
        // A code set before the exception is kept; otherwise the database code is used.
        if (Mensagem.isEmpty())
            Mensagem = QStringLiteral("0144");
        ok = false;
    }
    // Cleared before recording, so findings made from here on go straight to TArquivo instead of
    // the pending list.
    m_transacaoAberta = false;
    // What was found is recorded after the rollback, which would otherwise take it back too.
    try {
        RegistrarPendentes();
    } catch (const EErro &) {
        // A failure to record the findings fails the whole run, even after a commit.
        ok = false;
    }
    // A failed run leaves neither identifier nor lines for the caller to save.
    if (!ok) {
        Identificador.clear();
        Linhas.clear();
    }
    return ok;
}

void TArqRescisorio::Reiniciar()
{
    Mensagem.clear();
    AvisoNome.clear();
    Linhas.clear();
    Identificador.clear();
    m_pendentes.clear();
    m_comInconsistencias = false;
    m_sequencia = 0;
    m_empresaAberta = false;
    m_somasArquivo = {};
    m_contagensArquivo = {};
    QuantidadeEmpresas = 0;
    QuantidadeVinculos = 0;
    TotalArquivo = 0.0;
}

bool TArqRescisorio::Gerar(TAcompanhamento &acompanhamento)
{
    m_dataPagamento = TCalculo::LerDataPagamento();
    if (Datas::Vazia(m_dataPagamento)) {
        // No payment date: nothing is read or changed.
        Mensagem = QStringLiteral("0062");
        return false;
    }
    if (!m_responsavel->CarregarResponsavel()) {
        Mensagem = QStringLiteral("0144");
        return false;
    }
    // Where the file goes is asked before anything is changed, so that no row is held while the
    // user chooses.
    const QString destino = EscolherDestino();
    if (destino.isEmpty())
        return false;
    acompanhamento.Fase(1);

    // The transaction covers everything up to the commit; m_transacaoAberta makes
    // RegistrarInconsistencia hold its findings.
    TTransacao transacao(Banco());
    m_transacaoAberta = true;
    LerDadosDaColecao();
    // The bonds of the collection with their workers, in one listing; their rescission data were
    // read at once too.
    TTrabalhador trabalhadores;
    trabalhadores.ListarEmMovimento();
    // Storing the file's lines and sealing it take about a quarter and a half of the calculation.
    const int passosGravacao = (trabalhadores.Quantidade() + 3) / 4;
    const int passosSelagem = (trabalhadores.Quantidade() + 1) / 2;
    acompanhamento.DefinirMaximo(trabalhadores.Quantidade() + 3 + passosGravacao + passosSelagem);
    acompanhamento.Avancar();
    // No bond in movement; checked after the maximum is set, so the tracker was already prepared.
    if (trabalhadores.Quantidade() == 0) {
        Mensagem = QStringLiteral("0108");
        return false;
    }

    // The header sets Identificador, which the registry row below needs.
    EscreverCabecalho();
    acompanhamento.Avancar();
    m_protocolo->Identificador = Identificador;
    m_protocolo->DataGeracao = Datas::SoData(U::DataHoraServidor(true));
    // A registry failure throws, so Processar reports the database code.
    if (!m_protocolo->Gravar())
        throw EBancoDados(QStringLiteral("Não foi possível registrar o arquivo."));
    acompanhamento.Avancar();

    for (trabalhadores.Primeiro(); !trabalhadores.Fim(); trabalhadores.Proximo()) {
        TVinculo &vinculo = trabalhadores.Vinculo();
        m_rescisoes->Usar(vinculo);
        // A new employer opens whenever the type or inscription changes, so each employer's bonds
        // must come one after another; otherwise the employer would get two records 10 and two
        // guides.
        if (!m_empresaAberta || vinculo.TipoInscricao != m_tipoEmpresa || vinculo.Inscricao != m_inscricaoEmpresa) {
            FecharEmpresa();
            AbrirEmpresa(vinculo);
        }
        EscreverVinculo(vinculo);
        acompanhamento.Avancar();
        if (acompanhamento.Cancelado()) {
            // A cancelled run reports no code; the return leaves the transaction unconfirmed.
            Mensagem.clear();
            return false;
        }
        // A finding on this bond set Mensagem (the transaction is open), so generation stops at
        // the first bad bond.
        if (!Mensagem.isEmpty())
            throw EInterrompida();
    }
    FecharEmpresa();
    EscreverTotaisArquivo();
    if (!Mensagem.isEmpty())
        throw EInterrompida();
    acompanhamento.Fase(5);
    acompanhamento.Fase(2);

    // The employers' totals and every line of the file are stored under the identifier.
    if (!m_protocolo->AtualizarTotaisEmpresas(Identificador) || !m_protocolo->GravarOcorrencias(Identificador, Linhas))
        throw EBancoDados(QStringLiteral("Não foi possível registrar as linhas do arquivo."));
    // The collection is closed with the file: its bonds and the opening change in the same
    // transaction, so the register never shows a closed collection without its file or the
    // other way round.
    Banco().ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                   "WHERE IC_ESTADO_MOVIMENTO = 1"));
    Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    acompanhamento.AvancarPor(passosGravacao);
    acompanhamento.Fase(6);
    acompanhamento.Fase(3);
    if (acompanhamento.Cancelado()) {
        Mensagem.clear();
        return false;
    }

    // Sealed under a provisional name before the commit, so that a file that cannot be saved
    // leaves nothing of itself behind; the file takes its name only once the collection is closed
    // with it, so that no finished-looking file exists of a collection still open.
    const QString provisorio = destino + QStringLiteral(".parcial");
    // Exports the guide rows stored earlier in this same transaction and seals them with the
    // lines.
    if (!Selar(provisorio, Linhas, Identificador, true, m_dataPagamento))
        return false;
    acompanhamento.AvancarPor(passosSelagem);
    acompanhamento.Fase(7);
    m_protocolo->NomeArquivo = destino;
    // The destination name is registered before the commit; if that fails, the provisional file is
    // removed.
    if (!m_protocolo->Alterar()) {
        QFile::remove(provisorio);
        throw EBancoDados(QStringLiteral("Não foi possível registrar o nome do arquivo."));
    }
    try {
        // A failed commit leaves no sealed file behind: the provisional one is removed and the
        // exception goes on to Processar.
        transacao.Confirmar();
    } catch (...) {
        QFile::remove(provisorio);
        throw;
    }
    m_transacaoAberta = false;
    // The public payment date is cleared only once the collection is closed.
    DataPagamento = DataVazia;
    // The collection is closed: whatever happens to the name now, the closing succeeded.
    NomeArquivo = destino;
    // The rename may fail after the commit. The run still succeeds: NomeArquivo points to the
    // provisional file and AvisoNome tells the user to rename it.
    if (!U::SubstituirArquivo(provisorio, destino)) {
        NomeArquivo = provisorio;
        AvisoNome = QStringLiteral("O recolhimento foi fechado e o arquivo selado foi gravado, mas não pôde receber "
                                   "o nome escolhido (%1): ele ficou gravado como %2. Renomeie-o antes de enviá-lo; "
                                   "um arquivo que já exista com o nome escolhido é de outro fechamento e não deve "
                                   "ser enviado.")
                        .arg(QDir::toNativeSeparators(destino), QDir::toNativeSeparators(provisorio));
    }
    return true;
}

// Everything of the collection that is looked up per bond, read at once.
void TArqRescisorio::LerDadosDaColecao()
{
    // A fresh calculation per run, so credits and employers from an earlier run are not reused.
    m_calculo = std::make_unique<TCalculo>();
    m_calculo->DefinirDataPagamento(m_dataPagamento);
    // Kept with the other findings, written once the closing's transaction has ended.
    m_calculo->AoFaltarIndice = [this](TVinculo *vinculo, const QString &conteudo) {
        // A missing index with a bond is recorded against that bond. Without a bond, it is
        // recorded against the responsible party at the next line.
        if (vinculo) {
            RegistrarVinculo(*vinculo, 372, conteudo);
            return;
        }
        TCamposInconsistencia campos = CamposResponsavel();
        campos.Conteudo = conteudo;
        RegistrarInconsistencia(campos, 372, m_sequencia + 1);
    };
    m_calculo->CarregarCreditosJuros();
    const TResultadoPtr empresas = Banco().OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NU_SIMPLES FROM SFGTBG02_EMPRESA"));
    // Each employer's INSS number and Simples flag are given to the calculation before any bond is
    // computed.
    for (empresas->Primeiro(); !empresas->Fim(); empresas->Proximo())
        m_calculo->DefinirEmpresa(static_cast<int>(empresas->Campo(0).AsInteger()), empresas->Campo(1).AsInteger(),
                                  empresas->Campo(2).AsString(), static_cast<int>(empresas->Campo(3).AsInteger()));
    m_aliquotas->Carregar(Banco());
    m_rescisoes->Ler();

    m_complementos.clear();
    // Only complements of bonds in movement are read. The ordering keeps each bond's list sorted
    // by complement number, then year, then month, which is the order records 44–46 write them.
    const TResultadoPtr complementos = Banco().OpenQuery(
        QStringLiteral("SELECT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO, "
                       "C.NU_COMPLEMENTO, C.AA_COMPETENCIA, C.MM_COMPETENCIA, C.VR_REMUNERACAO "
                       "FROM SFGTBG07_COMPLEMENTO_SALDO C JOIN SFGTBG04_VINCULO_EMPREGATICIO V ON ") +
        TChaveVinculo::Juncao(QStringLiteral("C."), QStringLiteral("V.")) +
        QStringLiteral(" WHERE V.IC_ESTADO_MOVIMENTO = 1 ORDER BY "
                       "C.NU_COMPLEMENTO, C.AA_COMPETENCIA, C.MM_COMPETENCIA"));
    // Keyed by the bond's key read from the row; the fields after it are number, year, month and
    // value.
    for (complementos->Primeiro(); !complementos->Fim(); complementos->Proximo())
        m_complementos[TChaveVinculo::DaLinha(*complementos)].append(
            {static_cast<int>(complementos->Campo(5).AsInteger()), static_cast<int>(complementos->Campo(6).AsInteger()),
             static_cast<int>(complementos->Campo(7).AsInteger()), complementos->Campo(8).AsFloat()});

    m_alteracoesNome.clear();
    // The bonds with a name-difference change; their record 40 carries "S" instead of "N".
    const TResultadoPtr alteracoes = Banco().OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
                       "FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_TIPO_ALTERACAO = ") +
        QString::number(TAlteracaoCadastral::NomeDiferente));
    for (alteracoes->Primeiro(); !alteracoes->Fim(); alteracoes->Proximo())
        m_alteracoesNome.insert(TChaveVinculo::DaLinha(*alteracoes));
}

// ------------------------------------------------------------------------------ records

bool TArqRescisorio::Acrescentar(const TRegistroSaida &registro, TRegistroGuia *imagem)
{
    // The next sequence is used but not taken, so a refused record leaves no gap in the numbering.
    const QString linha = registro.Fechar(m_sequencia + 1);
    bool texto1252 = true;
    // Encoded only to learn whether every character can be written in the file.
    Texto1252::Codificar(linha, &texto1252);
    // A record whose length is wrong, whose number did not fit its field or that holds a character
    // the file cannot carry is not written.
    if (linha.size() != TRegistroSaida::Tamanho || !registro.Completo() || !texto1252) {
        // Refused as finding 377 at the line the record would have taken; with the transaction
        // open this also sets Mensagem, which stops the run.
        RegistrarInconsistencia(CamposResponsavel(), 377, m_sequencia + 1);
        return false;
    }
    ++m_sequencia;
    Linhas << linha;
    TRegistroGuia lido;
    // Each accepted record is read back with the file's own reader. The image fills the guide
    // objects, and a record that cannot be read back throws.
    if (!m_leitor->LerRegistro(linha, imagem ? *imagem : lido, m_sequencia))
        throw EErro(QStringLiteral("O registro %1 escrito não pôde ser lido de volta.").arg(m_sequencia));
    return true;
}

void TArqRescisorio::EscreverCabecalho()
{
    const TResponsavel &r = *m_responsavel;
    TEndereco &endereco = m_responsavel->Endereco();
    TRegistroSaida registro("00");
    registro.BrancosAte(53)
        .Literal(QStringLiteral("102FGTS"))
        .SemPreencher(r.TipoInscricao)
        .NumeroDoTexto(r.Inscricao, 14)
        .Texto(r.RazaoSocial, 30)
        .Texto(r.Contato, 20)
        .Texto(endereco.Logradouro, 50)
        .Texto(endereco.Bairro, 20)
        .NumeroDoTexto(endereco.CEP, 8)
        .Texto(endereco.Localidade, 20)
        .Texto(endereco.UF, 2)
        .NumeroDoTexto(r.DDD, 4)
        .NumeroDoTexto(r.Telefone, 8)
        .Texto(r.Email, 60)
        .Literal(VersaoCabecalho())
        .Literal(QStringLiteral("0T"))
        .Data(m_dataPagamento)
        .Literal(QStringLiteral("TORC01"))
        .Literal(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss")))
        .Literal(QStringLiteral("00000000"));
    // The identifier covers everything before it, current time included, so two generations get
    // different identifiers.
    Identificador = U::GerarIdentificacaoArquivo(registro.Parcial());
    registro.Literal(Identificador).Literal(QStringLiteral("ICP")).BrancosAte(TRegistroSaida::FimDosCampos);
    TRegistroGuia imagem;
    // The responsible party is filled from the record's image only when the record was accepted.
    if (Acrescentar(registro, &imagem))
        m_leitor->PreencherResponsavel(imagem, *m_responsavel);
}

void TArqRescisorio::AbrirEmpresa(TVinculo &vinculo)
{
    TEmpresa empresa;
    // An employer missing from the register stops the run with a database error.
    if (!empresa.LocalizarEmpresa(vinculo.TipoInscricao, vinculo.Inscricao) || empresa.Fim())
        throw EBancoDados(QStringLiteral("Não foi possível ler a empresa %1.").arg(vinculo.Inscricao));
    m_empresaAberta = true;
    m_tipoEmpresa = vinculo.TipoInscricao;
    m_inscricaoEmpresa = vinculo.Inscricao;
    // Sums, counts and batches start empty for each employer. m_linhaEmpresa stays -1 until its
    // record 10 is accepted.
    m_somasEmpresa = {};
    m_contagensEmpresa = {};
    m_guiasTrabalhadores.clear();
    m_gravacoesRescisao.clear();
    m_envios.clear();
    m_linhaEmpresa = -1;

    TEndereco &endereco = empresa.Endereco();
    TRegistroSaida registro("10");
    registro.SemPreencher(empresa.TipoInscricao)
        .NumeroDoTexto(empresa.Inscricao, 14)
        .Repetir(QLatin1Char('0'), 36)
        .Texto(empresa.RazaoSocial, 40)
        .Texto(endereco.Logradouro, 50)
        .Texto(endereco.Bairro, 20)
        .NumeroDoTexto(endereco.CEP, 8)
        .Texto(endereco.Localidade, 20)
        .Texto(endereco.UF, 2)
        .NumeroDoTexto(empresa.DDD, 4)
        .NumeroDoTexto(empresa.Telefone, 8)
        .SemPreencher(empresa.Simples)
        .NumeroDoTexto(empresa.FPAS, 3)
        .NumeroDoTexto(empresa.CNAE, 7)
        .Literal(kProvisorio)
        .Literal(QStringLiteral("000000000000000000000000"))
        .Literal(QStringLiteral("0000"))
        .BrancosAte(TRegistroSaida::FimDosCampos);
    TRegistroGuia imagem;
    // A refused record 10 stores no guide and no registry row; its Mensagem stops the run after
    // the current bond.
    if (!Acrescentar(registro, &imagem))
        return;
    // The line index is kept so FecharEmpresa can write the real barcode into this record.
    m_linhaEmpresa = Linhas.size() - 1;
    m_leitor->PreencherGuiaEmpresa(imagem, *m_guiaEmpresa);
    m_guiaEmpresa->Arquivo = Identificador;
    // Stored with a zero total and the provisional code; FecharEmpresa sets both once the
    // employer's bonds are summed.
    m_guiaEmpresa->ValorTotal = 0.0;
    if (!m_guiaEmpresa->Gravar())
        throw EBancoDados(QStringLiteral("Não foi possível gravar a guia da empresa."));
    if (!m_protocolo->GravarEmpresa(Identificador, {.TipoInscricao = empresa.TipoInscricao,
                                                    .Inscricao = empresa.NumeroInscricao(),
                                                    .RazaoSocial = empresa.RazaoSocial}))
        throw EBancoDados(QStringLiteral("Não foi possível registrar a empresa do arquivo."));
}

void TArqRescisorio::EscreverVinculo(TVinculo &vinculo)
{
    TTrabalhador &trabalhador = vinculo.Trabalhador();
    const TChaveVinculo chave = vinculo.Chave();
    const TVinculo &conta = trabalhador.Vinculo(); // the worker's reading carries the bank account
    TRegistroSaida registro("40");
    registro.SemPreencher(vinculo.TipoInscricao)
        .Numero(vinculo.Inscricao, 14)
        .SemPreencher(vinculo.TipoInscricaoTomador)
        .Numero(vinculo.InscricaoTomador, 14)
        .Numero(vinculo.PIS, 11)
        .Data(vinculo.DataAdmissao)
        .Numero(vinculo.Categoria, 2)
        .Texto(trabalhador.Nome, 70)
        .Literal(m_alteracoesNome.contains(chave) ? QStringLiteral("S") : QStringLiteral("N"));

    // A negative result from the calculation is finding 422, and the bond's records are not
    // written.
    if (m_calculo->CalcularGravar(&vinculo, &m_gravacoesRescisao) < 0.0) {
        RegistrarVinculo(vinculo, 422);
        return;
    }
    const TParcela &multa = m_calculo->Parcelas[3];
    if (multa.ParcelaBase > 0.0) {
        double saldoMinimo = 0.0;
        double aliquota = 0.0;
        m_aliquotas->Vigente(vinculo.Categoria, false, vinculo.DataMovimentacao, saldoMinimo, aliquota);
        // The category's minimum balance in force at the movement date must not exceed the fourth
        // parcel's base; otherwise the bond is finding 449.
        if (saldoMinimo > multa.ParcelaBase) {
            RegistrarVinculo(vinculo, 449);
            return;
        }
    }

    const TRescisao &rescisao = vinculo.Rescisao();
    const QString pensao = rescisao.TipoPensao.trimmed().toUpper();
    registro.NumeroDoTexto(trabalhador.CTPS, 7)
        .NumeroDoTexto(trabalhador.SerieCTPS, 5)
        .Data(vinculo.DataOpcao)
        .Data(trabalhador.DataNascimento)
        .Data(vinculo.DataMovimentacao)
        .Texto(vinculo.CodigoMovimentacao, 2)
        .Data(rescisao.DataDissidio)
        .SemPreencher(vinculo.AvisoPrevio)
        .Texto(vinculo.CBO, 6)
        .SemPreencher(trabalhador.Sexo)
        .NumeroDoTexto(trabalhador.GrauInstrucao, 2)
        .Numero(vinculo.HorasSemanais, 2)
        .Texto(vinculo.CodigoSaque, 3)
        .Data(vinculo.DataInicioAviso)
        .Texto(vinculo.ReposicaoVagas, 1)
        .Valor(rescisao.ValorDissidio, 15)
        .Texto(pensao, 1)
        .Numero(pensao == QLatin1String("P") ? Centavos(rescisao.ValorPensao) : 0, 5)
        .Valor(pensao == QLatin1String("V") ? rescisao.ValorPensao : 0.0, 15)
        .NumeroDoTexto(trabalhador.CPF, 11)
        // An agency or account may be written with a check digit after a dash: its digits go.
        .NumeroDoTexto(U::ExtrairDigitos(conta.Banco), 3)
        .NumeroDoTexto(U::ExtrairDigitos(conta.Agencia), 4)
        .NumeroDoTexto(U::ExtrairDigitos(conta.Conta), 13)
        .Data(rescisao.DataDevidaAnteriorRescisao)
        .Valor(rescisao.RemuneracaoAnterior, 15)
        .Data(rescisao.DataDevidaRescisao)
        .Valor(rescisao.RemuneracaoRescisao, 15)
        .Data(rescisao.DataDevidaAvisoPrevio)
        .Valor(rescisao.AvisoPrevio, 15)
        .Data(rescisao.DataDevidaMultaRescisoria)
        .Valor(multa.ParcelaBase, 15)
        .BrancosAte(TRegistroSaida::FimDosCampos);
    // The 51 characters after the type (employer type 1, inscription 14, taker type 1, taker 14,
    // PIS 11, admission 8, category 2) identify the bond. They open records 42 and 44–46.
    const QString chaveRegistro = registro.Parcial().mid(2, 51);
    TRegistroGuia imagem40;
    if (!Acrescentar(registro, &imagem40))
        return;
    // Count 0 counts records 40, count 1 counts records 42, and counts 2 to 4 count records 44 to
    // 46.
    ++m_contagensEmpresa[0];
    m_leitor->PreencherGuiaTrabalhador(imagem40, *m_guiaTrabalhador);

    TSomas somas;
    // In cents: the remuneration sums three amounts, and the rescission balance is the fourth
    // parcel's base.
    somas.Remuneracao = Centavos(rescisao.RemuneracaoAnterior) + Centavos(rescisao.RemuneracaoRescisao) +
                        Centavos(rescisao.AvisoPrevio);
    somas.SaldoRescisorio = Centavos(multa.ParcelaBase);
    TRegistroSaida valores("42");
    valores.Literal(chaveRegistro);
    // Each parcel writes five values of 13 characters and adds the same values, in cents, to the
    // bond's sums.
    for (const TParcela &p : m_calculo->Parcelas) {
        const std::array<double, 5> v{p.Deposito, p.Jam, p.Multa, p.Contribuicao, p.MultaContribuicao};
        for (const double x : v)
            valores.Valor(x, 13);
        somas.Deposito += Centavos(p.Deposito);
        somas.Jam += Centavos(p.Jam);
        somas.Multa += Centavos(p.Multa);
        somas.Contribuicao += Centavos(p.Contribuicao);
        somas.MultaContribuicao += Centavos(p.MultaContribuicao);
    }
    valores.BrancosAte(TRegistroSaida::FimDosCampos);
    TRegistroGuia imagem42;
    if (!Acrescentar(valores, &imagem42))
        return;
    ++m_contagensEmpresa[1];
    // Sums join the employer only once record 42 is accepted.
    m_somasEmpresa.Somar(somas);
    m_leitor->PreencherValores(imagem42, *m_guiaTrabalhador);
    // At this point the employer guide still carries the provisional code; FecharEmpresa re-keys
    // the workers' guides with the real one.
    m_guiaTrabalhador->CodigoBarras = m_guiaEmpresa->CodigoBarras;
    // Guide values and registry entries are batched and stored when the employer closes.
    m_guiasTrabalhadores.push_back(m_guiaTrabalhador->ValoresInclusao());
    m_envios.append({.TipoInscricao = vinculo.TipoInscricao,
                     .Inscricao = vinculo.Inscricao,
                     .PIS = vinculo.PIS,
                     .Categoria = vinculo.Categoria,
                     .Admissao = vinculo.DataAdmissao,
                     .NomeEmpregado = trabalhador.Nome,
                     .Total = m_calculo->Total(),
                     .CodigoMovimentacao = vinculo.CodigoMovimentacao,
                     .DataMovimentacao = vinculo.DataMovimentacao});
    // Complements refused here leave Mensagem set, which stops the run in Gerar.
    EscreverComplementos(chaveRegistro, chave);
    ++QuantidadeVinculos;
}

// Each complement number of the bond that has rows gets its family of records, 21 items each,
// the last one completed with zeros; a family never ends with a record of zeros only.
bool TArqRescisorio::EscreverComplementos(const QString &chave, const TChaveVinculo &vinculo)
{
    const auto itens = m_complementos.constFind(vinculo);
    if (itens == m_complementos.constEnd())
        return true;
    // Complement numbers 1, 2 and 3 go to records 44, 45 and 46.
    for (int numero = 1; numero <= 3; ++numero) {
        QList<TComplemento> familia;
        for (const TComplemento &c : *itens)
            if (c.Numero == numero)
                familia << c;
        // For example, 45 items give three records of 21, 21 and 3 items.
        for (int inicio = 0; inicio < familia.size(); inicio += kItensPorRegistro) {
            TRegistroSaida registro(numero == 1 ? "44" : numero == 2 ? "45" : "46");
            registro.Literal(chave);
            for (int i = inicio; i < qMin<qsizetype>(inicio + kItensPorRegistro, familia.size()); ++i)
                registro.Numero(familia[i].Ano, 4).Numero(familia[i].Mes, 2).Valor(familia[i].Valor, 15);
            // When the items already reach the end of the fields, no zeros are added; a record
            // that is too long is then refused by Acrescentar's length check.
            const int faltam = TRegistroSaida::FimDosCampos - static_cast<int>(registro.Parcial().size());
            registro.Repetir(QLatin1Char('0'), qMax(faltam, 0));
            if (!Acrescentar(registro))
                return false;
            ++m_contagensEmpresa[1 + numero];
        }
    }
    return true;
}

// What the employer's bonds left to store, each kind in one prepared statement: their computed
// amounts, their guides and their entries in the file's registry.
void TArqRescisorio::GravarVinculosDaEmpresa()
{
    // Each batch is cleared after storing, so the next employer starts empty.
    if (!m_gravacoesRescisao.isEmpty())
        Banco().ExecSqlLote(TCalculo::SqlGravacao(), m_gravacoesRescisao);
    m_gravacoesRescisao.clear();
    if (!m_guiasTrabalhadores.isEmpty())
        Banco().ExecSqlLote(TGuiaTrabalhador::SqlInclusao(), m_guiasTrabalhadores);
    m_guiasTrabalhadores.clear();
    if (!m_envios.isEmpty() && !m_protocolo->GravarTrabalhadores(Identificador, m_envios))
        throw EBancoDados(QStringLiteral("Não foi possível registrar os trabalhadores do arquivo."));
    m_envios.clear();
}

// The employer's totals, its guide's barcode in its record 10 and its guide re-keyed with its
// workers' guides.
void TArqRescisorio::FecharEmpresa()
{
    // Called on every change of employer and once after the loop; without an open employer it does
    // nothing.
    if (!m_empresaAberta)
        return;
    m_empresaAberta = false;
    GravarVinculosDaEmpresa();
    // The employer's total in reais, from its cents.
    const double total = m_somasEmpresa.TotalGuia() / 100.0;
    const QString provisorio = U::LinhaDigitavel(kProvisorio);
    QString codigo;
    QString linhaDigitavel;
    // Each attempt draws a new barcode and replaces the provisional typed line with the new one. A
    // refused update, such as a clash with a stored guide, draws again; after five refusals the
    // run stops.
    for (int tentativa = 0; tentativa < kTentativasCodigo && linhaDigitavel.isEmpty(); ++tentativa) {
        codigo = U::GerarCodigoBarras(m_dataPagamento, total);
        if (m_guiaEmpresa->AtualizarCodigo(provisorio, U::LinhaDigitavel(codigo), total))
            linhaDigitavel = U::LinhaDigitavel(codigo);
    }
    if (linhaDigitavel.isEmpty())
        throw EBancoDados(QStringLiteral("Não foi possível gravar o código de barras da guia da empresa."));
    // Record 10 gets the real code over the 44 positions at 216 and four digits from it at 284. A
    // record whose length changed is finding 377; a refused record 10 has no line to patch.
    if (m_linhaEmpresa >= 0 && m_linhaEmpresa < Linhas.size()) {
        QString &linha = Linhas[m_linhaEmpresa];
        linha.replace(216, 44, codigo);
        linha.replace(284, 4, U::DigitosLinha(codigo));
        if (linha.size() != TRegistroSaida::Tamanho)
            RegistrarInconsistencia(CamposResponsavel(), 377, m_linhaEmpresa + 1);
    }
    if (!m_protocolo->AlterarEmpresa(Identificador, {.TipoInscricao = m_tipoEmpresa,
                                                     .Inscricao = m_inscricaoEmpresa,
                                                     .CodigoBarras = linhaDigitavel,
                                                     .DataRecolhimento = m_dataPagamento}))
        throw EBancoDados(QStringLiteral("Não foi possível registrar a guia da empresa no arquivo."));

    const TSomas &s = m_somasEmpresa;
    const TContagens &n = m_contagensEmpresa;
    TRegistroSaida registro("80");
    // Record 80 carries the seven sums in 15 digits each, then each count in 6.
    registro.SemPreencher(m_tipoEmpresa).Numero(m_inscricaoEmpresa, 14).Repetir(QLatin1Char('9'), 36);
    for (const qint64 valor :
         {s.Deposito, s.Jam, s.Multa, s.Contribuicao, s.MultaContribuicao, s.Remuneracao, s.SaldoRescisorio})
        registro.Numero(valor, 15);
    for (const int contagem : n)
        registro.Numero(contagem, 6);
    registro.BrancosAte(TRegistroSaida::FimDosCampos);
    // A refused record 80 leaves its finding in Mensagem, which stops the run in Gerar.
    Acrescentar(registro);

    // The file's totals grow only from employers whose guide got its code; TotalArquivo is in
    // reais.
    m_somasArquivo.Somar(m_somasEmpresa);
    for (size_t i = 0; i < n.size(); ++i)
        m_contagensArquivo[i] += n[i];
    ++QuantidadeEmpresas;
    TotalArquivo += total;
}

void TArqRescisorio::EscreverTotaisArquivo()
{
    const TSomas &s = m_somasArquivo;
    TRegistroSaida registro("90");
    // Record 90's widths differ per sum: 17 for remuneration, 16 for deposit, 15 for the rest.
    registro.Repetir(QLatin1Char('9'), 51)
        .Numero(s.Remuneracao, 17)
        .Numero(s.Deposito, 16)
        .Numero(s.Jam, 15)
        .Numero(s.Multa, 15)
        .Numero(s.Contribuicao, 15)
        .Numero(s.MultaContribuicao, 15);
    for (const int contagem : m_contagensArquivo)
        registro.Numero(contagem, 6);
    registro.BrancosAte(TRegistroSaida::FimDosCampos);
    Acrescentar(registro);
}

// ------------------------------------------------------------------------------ inconsistencies

TCamposInconsistencia TArqRescisorio::CamposResponsavel() const
{
    const TResponsavel &r = *m_responsavel;
    return {.TipoInscricaoResponsavel = QString::number(r.TipoInscricao),
            .InscricaoResponsavel = r.Inscricao,
            .RazaoSocialResponsavel = r.RazaoSocial};
}

void TArqRescisorio::RegistrarVinculo(TVinculo &vinculo, int codigo, const QString &conteudo)
{
    TCamposInconsistencia campos = CamposResponsavel();
    campos.Conteudo = conteudo;
    TEmpresa &empresa = vinculo.Empresa();
    campos.Registro = QStringLiteral("40");
    campos.TipoInscricaoEmpresa = QString::number(vinculo.TipoInscricao);
    campos.InscricaoEmpresa = QString::number(vinculo.Inscricao);
    campos.RazaoSocial = empresa.RazaoSocial;
    campos.PIS = QString::number(vinculo.PIS);
    campos.Admissao = Datas::Formatar(vinculo.DataAdmissao, QStringLiteral("ddMMyyyy"));
    campos.Categoria = QString::number(vinculo.Categoria);
    campos.NomeEmpregado = vinculo.Trabalhador().Nome;
    // Reported at the next line, the one the bond's record would have taken.
    RegistrarInconsistencia(campos, codigo, m_sequencia + 1);
}

void TArqRescisorio::RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha)
{
    m_comInconsistencias = true;
    // Outside the transaction the finding is recorded at once. Inside it, the finding waits so the
    // rollback does not take it back, and Mensagem gets its code.
    if (!m_transacaoAberta) {
        TArquivo::RegistrarInconsistencia(campos, codigo, linha);
        return;
    }
    m_pendentes.append({campos, codigo, linha});
    Mensagem = Codigo(codigo);
}

void TArqRescisorio::RegistrarPendentes()
{
    // The list is emptied before recording, so no finding is recorded twice. Mensagem is saved
    // first and restored afterwards, so the run's code survives the recording.
    const QList<TPendente> pendentes = std::exchange(m_pendentes, {});
    const QString mensagem = Mensagem;
    for (const TPendente &p : pendentes)
        TArquivo::RegistrarInconsistencia(p.campos, p.codigo, p.linha);
    if (!pendentes.isEmpty())
        Mensagem = mensagem;
}

// ------------------------------------------------------------------------------ saving

QString TArqRescisorio::EscolherDestino() const
{
    if (!Destino.trimmed().isEmpty())
        return Destino;
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Guia Rescisoria"));
    Pastas::CriarPasta(pasta);
    return Dialogos()
        .EscolherArquivoSalvar(QStringLiteral("Salvar arquivo rescisório"), pasta, NomeComponente() + QLatin1Char('F'),
                               QStringLiteral("Arquivo Rescisório (*.KDF)"))
        .trimmed();
}

// Saves a file again from lines already generated; NomeArquivo is set to the destination even when
// sealing then fails.
bool TArqRescisorio::SalvarArquivo(const QStringList &linhas, const QString &identificador, bool exportarGuias,
                                   TDateTime data)
{
    Mensagem.clear();
    const QString destino = EscolherDestino();
    if (destino.isEmpty())
        return false;
    NomeArquivo = destino;
    return Selar(destino, linhas, identificador, exportarGuias, data);
}

bool TArqRescisorio::Selar(const QString &destino, const QStringList &linhas, const QString &identificador,
                           bool exportarGuias, TDateTime data)
{
    TSelagem *selagem = Selagem();
    if (!selagem) {
        // Without a sealing component nothing is written.
        Mensagem = QStringLiteral("1147");
        return false;
    }
    const QFileInfo alvo(destino);
    const TPastaSelagem trabalho(destino);
    const QString pasta = trabalho.Caminho();
    // The lines are written as the content file in a work folder set up for the destination; if
    // the folder or the write fails, the result is 0489.
    if (!trabalho.Valida() || !Texto1252::GravarLinhas(QDir(pasta).filePath(NomeComponente()), linhas)) {
        Mensagem = QStringLiteral("0489");
        return false;
    }

    // The employers are read from the lines themselves, so that a file saved again from its
    // registered lines carries the same pairs.
    QStringList empresas;
    for (const QString &linha : linhas)
        if (linha.startsWith(QLatin1String("10")))
            empresas << linha.mid(2, 15);
    const TResponsavel &r = *m_responsavel;
    QList<QPair<QString, QString>> pares{
        {QStringLiteral("tparquivo"), QString::number(TipoArquivoRescisorio)},
        {QStringLiteral("tpresponsavel"), QString::number(r.TipoInscricao)},
        {QStringLiteral("inscresponsavel"), r.Inscricao},
        {QStringLiteral("nomeresponsavel"), r.RazaoSocial},
        {QStringLiteral("datarecolhimento"), U::FormatarDataOuZeros(QStringLiteral("dd/MM/yyyy"), true, data)},
        {QStringLiteral("nra"), identificador},
        {QStringLiteral("versaotorv"), U::VersaoSistema(false)},
        {QStringLiteral("qtdempresas"), QString::number(empresas.size())},
    };
    // Only a file with exactly one employer names that employer in the pairs.
    if (empresas.size() == 1) {
        pares.append({QStringLiteral("tpinscempresa"), empresas.first().left(1)});
        pares.append({QStringLiteral("inscempresa"), empresas.first().mid(1)});
    }
    QStringList componentes{NomeComponente()};
    bool ok = true;
    if (exportarGuias) {
        // The guide rows of this identifier are exported and listed before the content file.
        ok = selagem->ExportarTabela(pasta, kTabelaGuias,
                                     QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SqlTexto(identificador));
        componentes.prepend(kTabelaGuias + QStringLiteral(".txt"));
        if (!ok)
            Mensagem = QStringLiteral("0489");
    }
    if (ok) {
        ok = selagem->Selar(pasta, alvo.fileName(), pares, componentes);
        if (!ok)
            Mensagem = selagem->UltimoCodigo().isEmpty() ? QStringLiteral("0491") : selagem->UltimoCodigo();
    }
    // The sealed file is handed over to the destination path; failing that is reported as 0491.
    if (ok && !trabalho.Entregar(alvo.fileName(), alvo.absoluteFilePath())) {
        ok = false;
        Mensagem = QStringLiteral("0491");
    }
    return ok;
}

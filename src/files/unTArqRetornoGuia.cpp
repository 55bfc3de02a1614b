#include "unTArqRetornoGuia.h"

#include "unArqReeenvioRejeitado.h"
#include "unArvore.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unProtocolo.h"
#include "unSelagem.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace
{

const QString kGravacao = QStringLiteral("0442");
const QString kMensagemInexistente = QStringLiteral("0396");
const QString kErroBanco = QStringLiteral("0144");
const QString kNaoRegistrado = QStringLiteral("0348");

// The bonds that the file sent, closed or processed, with their state: the file's worker entries
// of the registry joined to the register, in one query. A bond that a later file of the same kind
// sent again belongs to that file's answer.
QString SqlVinculosDoArquivo(const QString &identificador)
{
    const QString mesmoVinculo =
        QStringLiteral("D.NU_TIPO_INSCRICAO_ENVIO = E.NU_TIPO_INSCRICAO_ENVIO AND D.NU_INSCRICAO_ENVIO = "
                       "E.NU_INSCRICAO_ENVIO AND D.NU_PIS_ENVIO = E.NU_PIS_ENVIO AND D.NU_CATEGORIA_ENVIO = "
                       "E.NU_CATEGORIA_ENVIO AND D.DT_ADMISSAO_ENVIO = E.DT_ADMISSAO_ENVIO");
    // The identifier starts with the file's generation time: a greater one is a later file.
    return QStringLiteral(
               "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
               "V.IC_ESTADO_MOVIMENTO FROM SFGTBG16_ENVIO_EMPREGADO E "
               "JOIN SFGTBG13_ARQUIVO A ON A.NU_IDENTIFICADOR_ARQUIVO = E.NU_IDENTIFICADOR_ARQUIVO "
               "JOIN SFGTBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSCRICAO_ENVIO AND "
               "V.NU_INSCRICAO = E.NU_INSCRICAO_ENVIO AND V.NU_PIS = E.NU_PIS_ENVIO AND V.NU_CATEGORIA = "
               "E.NU_CATEGORIA_ENVIO AND V.DT_ADMISSAO_VINCULO = E.DT_ADMISSAO_ENVIO "
               "WHERE E.NU_IDENTIFICADOR_ARQUIVO = ") +
           TUtilitarios::SqlTexto(identificador) + QStringLiteral(" AND V.IC_ESTADO_MOVIMENTO IN (") +
           EstadoMovimento::Sql(EstadoMovimento::Fechado) + QStringLiteral(", ") +
           EstadoMovimento::Sql(EstadoMovimento::Processado) +
           QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM SFGTBG16_ENVIO_EMPREGADO D JOIN SFGTBG13_ARQUIVO B ON "
                          "B.NU_IDENTIFICADOR_ARQUIVO = D.NU_IDENTIFICADOR_ARQUIVO WHERE "
                          "D.NU_IDENTIFICADOR_ARQUIVO > E.NU_IDENTIFICADOR_ARQUIVO AND B.NU_ARQUIVO = A.NU_ARQUIVO "
                          "AND ") +
           mesmoVinculo + QLatin1Char(')');
}

// Those bonds move to the processed state by their key, in one prepared statement; a bond that
// left the closed state meanwhile is not touched.
const QString kProcessarVinculo = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ") +
                                  EstadoMovimento::Sql(EstadoMovimento::Processado) + QStringLiteral(" WHERE ") +
                                  TChaveVinculo::CondicaoParametros() + QStringLiteral(" AND IC_ESTADO_MOVIMENTO = ") +
                                  EstadoMovimento::Sql(EstadoMovimento::Fechado);

// The header of a rejected resend has nothing from position 91 on.
bool CabecalhoRejeitado(const QStringList &linhas)
{
    return linhas.isEmpty() || linhas.first().mid(90).trimmed().isEmpty();
}

} // namespace

TArqRetornoGuia::TArqRetornoGuia(int tipoGuia) : m_tipoGuia(tipoGuia)
{
    if (tipoGuia <= 0)
        throw ENegocio(QStringLiteral("Tipo de Guia não definido."));
    TArqRetornoGuia::Inicializar();
}

TArqRetornoGuia::~TArqRetornoGuia() = default;

void TArqRetornoGuia::Inicializar()
{
    TArqGuia::Inicializar();
    TipoGuia = m_tipoGuia;
    TipoArquivo = TipoArquivoRetorno;
    m_identificador.clear();
    m_rejeitado = false;
    m_rejeicoes = 0;
    m_cancelado = false;
    m_guiasEmpresa = 0;
    m_guiasTrabalhador = 0;
    m_vinculosProcessados = 0;
    m_registrado = false;
    m_processamento = DataVazia;
    m_codigoEmpresa.clear();
    m_guias.clear();
    m_trabalhadores.clear();
    m_vinculos.clear();
}

bool TArqRetornoGuia::Importar()
{
    TAcompanhamento ninguem;
    return Importar(ninguem);
}

bool TArqRetornoGuia::Importar(TAcompanhamento &acompanhamento)
{
    Inicializar();
    Mensagem.clear();
    Acompanhamento = &acompanhamento;
    const QString nome = NomeArquivo;
    bool ok = false;
    try {
        ok = Executar(acompanhamento);
    } catch (const EErro &) {
        // A finding that could not be recorded ends the load; its transaction was rolled back.
        if (Mensagem != kMensagemInexistente)
            Mensagem = kErroBanco;
        ok = false;
    }
    Fechar();
    NomeArquivo = nome;
    Acompanhamento = nullptr;
    if (!ok && !m_cancelado)
        MarcarArquivo(false);
    return ok;
}

bool TArqRetornoGuia::Executar(TAcompanhamento &acompanhamento)
{
    acompanhamento.Fase(1);
    if (!LimparInconsistencias())
        return false;
    // The copy an envelope is opened into lives as long as the load.
    std::optional<QTemporaryDir> pasta;
    if (ArquivoEnvelope(NomeArquivo)) {
        const QString temp = Pastas::Caminho(QStringLiteral("TEMP"));
        Pastas::CriarPasta(temp);
        pasta.emplace(QDir(temp).filePath(QStringLiteral("retornoXXXXXX")));
        if (!LerEnvelope(pasta->path()))
            return false;
    } else if (!Ler()) {
        return false;
    }

    if (TipoGuia == 5 && CabecalhoRejeitado(Linhas))
        return CarregarRejeitado(acompanhamento);

    if (!Linhas.isEmpty())
        m_identificador = Linhas.first().mid(340, 30);
    if (!Validar())
        return Interrompida() ? Cancelar() : false;
    if (acompanhamento.Cancelado())
        return Cancelar();
    // The checks stepped once per line; the store steps once more per line.
    acompanhamento.DefinirMaximo(static_cast<int>(2 * Linhas.size()));
    return Gravar(acompanhamento);
}

bool TArqRetornoGuia::Ler()
{
    if (AbrirLeitura())
        return true;
    RegistrarInconsistencia({.Conteudo = QFileInfo(NomeArquivo).fileName()}, CodigoFalhaLeitura(), 0);
    return false;
}

bool TArqRetornoGuia::LerEnvelope(const QString &pasta)
{
    TSelagem *selagem = Selagem();
    const QString conteudo = selagem && !pasta.isEmpty() ? selagem->ExtrairConteudo(NomeArquivo, pasta) : QString();
    if (conteudo.isEmpty()) {
        const QString motivo = selagem ? selagem->UltimoMotivo() : QString();
        RegistrarInconsistencia({.Conteudo = QFileInfo(NomeArquivo).fileName() +
                                             (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo)},
                                151, 0);
        if (selagem && !selagem->UltimoCodigo().isEmpty())
            Mensagem = selagem->UltimoCodigo();
        return false;
    }
    NomeArquivo = conteudo;
    return Ler();
}

// The bank refused the file's guides: its reasons are recorded, and the load fails, so that the
// file's registry entry says it was not accepted.
bool TArqRetornoGuia::CarregarRejeitado(TAcompanhamento &acompanhamento)
{
    m_rejeitado = true;
    TArqReeenvioRejeitado rejeitado;
    rejeitado.TipoArquivo = TipoArquivo;
    rejeitado.Linhas = Linhas;
    rejeitado.Importar(acompanhamento);
    if (rejeitado.Cancelado())
        return Cancelar();
    m_identificador = rejeitado.Identificador();
    m_rejeicoes = rejeitado.Rejeicoes();
    Mensagem = rejeitado.Mensagem;
    return false;
}

// The user stopped the load before its store: the findings of checks left half done are not a
// verdict on the file, and go; the registry entry is not marked.
bool TArqRetornoGuia::Cancelar()
{
    m_cancelado = true;
    LimparInconsistencias();
    Mensagem.clear();
    return false;
}

// ------------------------------------------------------------------------------ store

bool TArqRetornoGuia::Gravar(TAcompanhamento &acompanhamento)
{
    acompanhamento.Fase(3);
    m_linhaFalha = 0;
    bool gravado = false;
    bool falhou = false;
    {
        TTransacaoPropria transacao(Banco());
        try {
            gravado = GravarLinhas(acompanhamento);
            if (gravado) {
                GravarRegistro();
                MarcarProcessados();
                transacao.Confirmar();
            }
        } catch (const EBancoDados &) {
            gravado = false;
            falhou = true;
        }
    }
    // After the rollback, so that the finding stays.
    if (falhou) {
        RegistrarInconsistencia({.Conteudo = QStringLiteral("Identificação do Arquivo: ") + m_identificador}, 442,
                                m_linhaFalha);
        Mensagem = kGravacao;
        return false;
    }
    if (!gravado)
        return false; // cancelled: everything rolled back
    acompanhamento.Fase(7);
    return true;
}

bool TArqRetornoGuia::GravarLinhas(TAcompanhamento &acompanhamento)
{
    TGuiaEmpresa guia;
    guia.Carregar = false;
    TGuiaTrabalhador trabalhador;
    trabalhador.Carregar = false;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        if (acompanhamento.Cancelado()) {
            m_cancelado = true;
            return false;
        }
        const int numero = static_cast<int>(i + 1);
        m_linhaFalha = numero;
        TRegistroGuia r;
        if (!LerRegistro(Linhas[i], r, numero))
            throw EBancoDados(QStringLiteral("Linha %1 ilegível.").arg(numero));
        switch (r.Tipo) {
        case 10:
            PreencherGuiaEmpresa(r, guia);
            guia.Arquivo = m_identificador;
            if (TipoGuia == 5)
                m_guias.push_back(guia.ValoresRetorno());
            else if (!guia.Gravar())
                throw EBancoDados(QStringLiteral("Guia da linha %1 não gravada.").arg(numero));
            m_codigoEmpresa = guia.CodigoBarras;
            m_processamento = guia.DataProcessamento;
            ++m_guiasEmpresa;
            break;
        case 40:
            PreencherGuiaTrabalhador(r, trabalhador);
            m_vinculos.push_back(trabalhador.Vinculo().Chave());
            break;
        case 42:
            PreencherValores(r, trabalhador);
            trabalhador.CodigoBarras = m_codigoEmpresa;
            m_trabalhadores.push_back(trabalhador.ValoresInclusao());
            break;
        default:
            break;
        }
        acompanhamento.Avancar();
    }
    // Each processed guide completed (or inserted), each worker guide inserted or rewritten when
    // the answer is loaded again: one prepared statement each.
    m_linhaFalha = 0;
    if (!m_guias.isEmpty())
        Banco().ExecSqlLote(TGuiaEmpresa::SqlRetorno(), m_guias);
    if (!m_trabalhadores.isEmpty())
        Banco().ExecSqlLote(TGuiaTrabalhador::SqlGravacao(), m_trabalhadores);
    m_guiasTrabalhador = static_cast<int>(m_trabalhadores.size());
    return true;
}

// The bonds of the answer that this file sent and that are still closed: one read of the file's
// bonds, one prepared update of the closed ones the answer carries. A bond the file did not send,
// or that a later collection took up again, stays as it is; one processed already stays processed.
void TArqRetornoGuia::MarcarProcessados()
{
    if (TipoGuia != 5 || m_vinculos.isEmpty() || !m_registrado)
        return;
    QHash<TChaveVinculo, int> estados;
    const TResultadoPtr r = Banco().OpenQuery(SqlVinculosDoArquivo(m_identificador));
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        estados.insert(TChaveVinculo::DaLinha(*r), static_cast<int>(r->Campo(5).AsInteger()));
    QVector<QVector<QVariant>> fechados;
    for (const TChaveVinculo &chave : std::as_const(m_vinculos)) {
        const auto estado = estados.constFind(chave);
        if (estado == estados.constEnd())
            continue;
        if (*estado == EstadoMovimento::Fechado)
            fechados.push_back(chave.Parametros());
        ++m_vinculosProcessados;
        estados.erase(estado); // a bond repeated in the answer counts once
    }
    if (!fechados.isEmpty())
        Banco().ExecSqlLote(kProcessarVinculo, fechados);
}

// The file's employers take the processing date and its registry entry is marked valid, with the
// guides; the entry's generation date stays. An answer to a file this register does not know has
// no entry to mark: its guides are kept, as the bank sent them, but it tells no bond it was
// processed.
void TArqRetornoGuia::GravarRegistro()
{
    TProtocolo protocolo;
    if (TipoGuia == 5 && !protocolo.GravarProcessamento(m_identificador, m_processamento))
        throw EBancoDados(QStringLiteral("Data de processamento não gravada."));
    protocolo.Identificador = m_identificador;
    m_registrado = protocolo.MarcarValidade(true);
    if (!m_registrado && protocolo.Mensagem != kNaoRegistrado)
        throw EBancoDados(QStringLiteral("Protocolo não atualizado."));
}

void TArqRetornoGuia::MarcarArquivo(bool valido)
{
    if (!TProtocolo::IdentificadorValido(m_identificador))
        return;
    TProtocolo protocolo;
    protocolo.Identificador = m_identificador;
    protocolo.MarcarValidade(valido);
}

// ------------------------------------------------------------------------------ job

bool TRetornoGuia::Executar(TAcompanhamento &acompanhamento)
{
    TArqRetornoGuia arquivo(5);
    arquivo.NomeArquivo = Arquivo;
    const bool ok = arquivo.Importar(acompanhamento);
    MensagemArquivo = ok ? QString() : arquivo.Mensagem;
    Identificador = arquivo.Identificador();
    Rejeitado = arquivo.Rejeitado();
    Rejeicoes = arquivo.Rejeicoes();
    Cancelado = arquivo.Cancelado();
    GuiasEmpresa = ok ? arquivo.GuiasEmpresa() : 0;
    GuiasTrabalhador = ok ? arquivo.GuiasTrabalhador() : 0;
    VinculosProcessados = ok ? arquivo.VinculosProcessados() : 0;
    Registrado = arquivo.ArquivoRegistrado();
    if (ok || Cancelado)
        Mensagem.clear();
    else
        Mensagem = MensagemArquivo == kMensagemInexistente ? kMensagemInexistente : QStringLiteral("0209");
    return ok;
}

QString TRetornoGuia::Aviso() const
{
    if (Registrado)
        return QString();
    return QStringLiteral("Importação concluída, mas o arquivo %1 não consta dos arquivos gerados: as guias foram "
                          "gravadas e nenhum trabalhador foi marcado como processado.")
        .arg(Identificador);
}

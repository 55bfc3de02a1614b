#pragma once

#include "unArquivo.h"

#include <QList>
#include <QStringList>
#include <array>
#include <memory>

class TProtocolo;
class TResponsavel;

// One guide whose processed data the employer asks the bank to send again, as the user typed it.
struct TGuiaReenvio {
    static constexpr int QuantidadeCampos = 8;
    using TCampos = std::array<QString, QuantidadeCampos>;

    int TipoInscricao = 0; // 1 CNPJ, 2 CEI; 0 when not chosen
    QString Inscricao{};   // as typed: mask characters may go with the digits
    TDateTime DataPagamento = DataVazia;
    // The typed line in its eight fields: group 1, its check digit, group 2, its check digit, ...
    TCampos Campos{};

    qint64 NumeroInscricao() const;
    // The eight fields joined by single blanks, as the list shows the line.
    QString LinhaDigitavel() const;
    // The bar code: the four groups joined, without their check digits.
    QString CodigoBarras() const;
    // The eight fields of a typed line written in one piece (blanks and dots allowed): 11 digits,
    // one, 11, one, ... from its digits; fields past its last digit stay empty.
    static TCampos CamposDaLinha(const QString &linha);
};

// The field a refused guide is refused for, where the user goes to mend it.
enum class TCampoGuia { Nenhum, TipoInscricao, Inscricao, DataPagamento, LinhaDigitavel };

// The processed-guide resend request: the guides the user lists, each checked as it comes in,
// written as a file of 90-character lines (header, one detail per guide, trailer), registered
// as a file of type 6 with one employer entry per guide, and sealed into the envelope the bank
// receives. All or nothing: the registry rows are committed only once the sealed file exists.
class TSolicitacaoReenvio : public TArquivo
{
public:
    static constexpr int TipoArquivoReenvio = 6;
    static constexpr int TamanhoLinha = 90;
    static QString NomeComponente() { return QStringLiteral("GuiaTORV.KD"); }
    static QString NomeProposto() { return NomeComponente() + QLatin1Char('F'); }

    TSolicitacaoReenvio();
    ~TSolicitacaoReenvio() override;

    void Inicializar() override {}
    void LiberarObjetos() override {}

    // The guides listed so far, in the order they came in.
    QList<TGuiaReenvio> Guias;
    // Where the sealed file is written; when empty, the user is asked.
    QString Destino;
    // The identifier of the last file written.
    QString Identificador;
    // Where the last refused guide went wrong.
    TCampoGuia CampoRecusado = TCampoGuia::Nenhum;

    // Checks a guide against the listed ones, in this order: inscription given ("0240"), type
    // chosen ("0239"), inscription valid for its type (its own code), payment date ("0063"), every
    // field of the line filled ("0241"), the line's check digits ("0242"), the line not listed yet
    // ("0471"), its employer not listed yet ("0386"). False with the code in Mensagem and the
    // field in CampoRecusado.
    bool Validar(const TGuiaReenvio &guia);
    // Validar, then the guide joins the list.
    bool Incluir(const TGuiaReenvio &guia);

    // Writes, registers and seals the request of the listed guides. True when the sealed file
    // was written (NomeArquivo, Identificador); otherwise Mensagem holds the code ("0088" with
    // nothing listed, empty when the user gave up choosing the file) and neither a registry row
    // nor a file of the request remains.
    bool Gerar();

    // The file's lines for the listed guides and the generation date; the identifier computed
    // from the header's first 54 positions goes to Identificador. Empty, with Mensagem "0377",
    // when a number does not fit its field.
    QStringList MontarLinhas(TDateTime data);

    // Registers the file and one employer entry per listed guide, in a transaction of its own
    // unless the caller holds one. False with Mensagem on a failure.
    bool RegistrarProtocolo(const QString &identificador, const QString &nomeArquivo);

    // The file chosen in the save dialog (or Destino); empty when the user gave up.
    QString EscolherDestino() const;

    // The responsible party the header carries, loaded by Gerar.
    const TResponsavel &Responsavel() const { return *m_responsavel; }

private:
    bool Recusar(const QString &codigo, TCampoGuia campo);

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TProtocolo> m_protocolo;
};

#pragma once

#include "unTGuiaEmpresa.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <variant>

class TGuiaTrabalhador;

// The employer block of a printed guide, every field as it prints: the employer guide's copies
// and the worker statement show the same fields in the same formats.
struct TEmpresaImpressa {
    QString RazaoSocial;
    QString Inscricao; // a CNPJ "00.000.000/0000-00", any other type as stored
    QString Endereco;
    QString Contato; // DDD-telefone
    QString CEP;     // "00.000-000"
    QString Bairro;
    QString Municipio;
    QString UF;
    QString FPAS;
    QString Simples;
    QString CNAE;
    QString Identificador; // the guide number: characters 28 to 44 of the barcode
    QString Validade;      // the collection date, blank when empty
    bool Quitada = false;  // the bank settled it
    QString BancoAgencia;  // "001/1234-5"
    QString Quitacao;      // the settlement date
};

// One employer guide: two copies of one page, the company's and the bank's.
struct TGuiaImpressa {
    TEmpresaImpressa Empresa;
    QString Total;            // "1.234,56"
    QString QtdTrabalhadores; // "0" when none
    QString CodigoBarras;     // the 44 digits of the bar code
    QStringList GruposLinha;  // the four groups of twelve digits of the typed line
};

// The amounts of the worker statement by kind (deposit, JAM, fine, social contribution) and
// portion (the month before the rescission, the rescission month, the prior notice, the
// rescission fine).
using TValoresComprovante = std::array<std::array<QString, 4>, 4>;

// One worker's statement of a guide: one page.
struct TComprovanteImpresso {
    TEmpresaImpressa Empresa;
    QString Titulo;
    QString InscricaoTomador; // blank without a service taker
    QString Nome;
    QString PIS;
    QString Admissao;
    QString Opcao;
    QString CTPS; // "0000000/00000", blank without a work card
    QString Nascimento;
    QString Categoria; // "00"
    QString Afastamento;
    QString AvisoPrevio;
    QString Dissidio;
    QString RemuneracaoAnterior;
    QString RemuneracaoRescisao;
    QString AvisoPrevioIndenizado;
    QString Saldo;
    TValoresComprovante Valores;
    QString ValorTrabalhador;
    QString ValorEmpresa;
};

// The pages of a guide printing: employer guides and worker statements, in print order, with
// what every page shows at its top.
struct TDocumentoGuias {
    QString Titulo;
    QString NomeArquivo;
    QDateTime DataImpressao;
    QString Versao;   // "3.1.2  - 01/07/2024"
    QString Logotipo; // the bank copy's logo file; empty when there is none
    QList<std::variant<TGuiaImpressa, TComprovanteImpresso>> Paginas;

    int QuantidadeGuias() const;
    int QuantidadeComprovantes() const;
};

// Builds the pages of the guide printings from the guide records. Each function adds pages to the
// document and returns false, with the message code in mensagem ("0144" a database failure,
// "0451" a malformed identifier), when it could not read them, or "0493" when a guide's stored
// line gives no barcode to print (the document is then left without any of those guides);
// finding nothing is not a failure.
namespace GuiasImpressas
{

inline const QString TituloComprovante = QStringLiteral("Comprovante do Trabalhador de Recolhimento FGTS Rescisório");
inline const QString TituloDemonstrativo =
    QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório");

// An empty document titled for its pages, dated now, with the system's version and the logo.
TDocumentoGuias Novo(const QString &titulo, const QString &arquivo);

// The employer guides of the listed codes, ordered by that guide column; each with the total and
// the number of workers of its entry (0 when its code is not listed).
bool AdicionarGuias(TDocumentoGuias &documento, const TListaDadoEmpresa &lista, const QString &ordem,
                    QString &mensagem);
// The worker statements of one employer guide, ordered by that worker-guide column; with keys
// (PIS of 11 digits + admission "ddMMyyyy" + category), only those workers.
bool AdicionarComprovantes(TDocumentoGuias &documento, const QString &codigo, const QStringList &chaves,
                           const QString &ordem, QString &mensagem);
// Every employer guide of a generated file, by inscription; with trabalhadores, then the worker
// statements of each guide, by name.
bool AdicionarArquivo(TDocumentoGuias &documento, const QString &identificador, bool trabalhadores, QString &mensagem);

// The fields of the guides' current rows as they print.
TEmpresaImpressa EmpresaImpressa(TGuiaEmpresa &guia);
TComprovanteImpresso ComprovanteImpresso(const TEmpresaImpressa &empresa, TGuiaTrabalhador &guia);
// The key of a bond among the worker guides, as AdicionarComprovantes takes it.
QString ChaveComprovante(qint64 pis, TDateTime admissao, int categoria);

// Formats of the printed fields.
QString FormatarBancoAgencia(const QString &banco, const QString &agencia);
QString FormatarCEP(const QString &cep);
QString IdentificadorGuia(const QString &codigoBarras);

} // namespace GuiasImpressas

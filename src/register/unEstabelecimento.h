#pragma once

#include "unEndereco.h"
#include "unNegocio.h"

#include <QString>
#include <memory>

// What every inscribed party has: inscription, company name, address, telephone and e-mail. The
// employers and the responsible party share the table SFGTBG02_EMPRESA; IC_ESTADO_EMPRESA tells
// them apart ("E" employer, "R" responsible party, "A" both).
class TEstabelecimento : public TNegocio
{
public:
    TEstabelecimento();
    ~TEstabelecimento() override;

    int TipoInscricao = 0; // 1 CNPJ, 2 CEI
    QString Inscricao;     // 14 digits when loaded
    QString RazaoSocial;
    QString Contato;
    QString Telefone;
    QString DDD;
    QString Email;
    TDateTime DataPagamento = DataVazia;
    QString Estado; // "E", "R" or "A"

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // The owned address, created on first use.
    TEndereco &Endereco();

    // The inscription as a number (0 when it is not one).
    qint64 NumeroInscricao() const;
    // Type 1: 14 zero-padded digits; type 2: 12; any other type: "0".
    QString InscricaoFormatada() const;

    // Loads the row of that inscription, whatever its state. True also when there is none; false
    // with "0144" when the database failed.
    virtual bool LocalizarInscricao(int tipo, qint64 inscricao);

    bool ValidarTipoInscricao();                  // "0129"
    bool ValidarInscricao();                      // "0021" CNPJ, "0018" CEI
    bool ValidarRazaoSocial(bool brancosSimples); // "0177"
    bool ValidarDDD();                            // "0024"; rewrites the DDD as four digits
    bool ValidarTelefone();                       // "0128"
    bool ValidarEmail();                          // "0065"

    static bool RazaoSocialValida(const QString &texto, bool brancosSimples);
    static bool EmailValido(const QString &email);

protected:
    // The WHERE condition of one inscription, without the word WHERE.
    static QString CondicaoInscricao(int tipo, qint64 inscricao, const QString &prefixo = QString());
    // The default query followed by the given tail (WHERE / ORDER BY).
    QString Consulta(const QString &resto) const;
    // Numbers kept as text in the fields (CEP, DDD, telephone, codes): the number when the text is
    // all digits, else 0; as an SQL literal, Null then.
    static qint64 NumeroDoTexto(const QString &texto);
    static QString SqlNumero(const QString &texto);
    // A number column as zero-padded text; a null column stays empty.
    static QString NumeroComZeros(const TCampo &campo, int digitos);

private:
    std::unique_ptr<TEndereco> m_endereco;
};

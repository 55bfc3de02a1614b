/*
 * Maps one employer-guide row of SFGTBG20_EMPRESA_HMLGO to and from TEmpresaHmlgo. Inicializar
 * sets the select list and table, which ListarArquivo extends with the file condition and line
 * order. CarregarCampos reads each fetched row after the base class's part, and Gravar inserts the
 * six guide columns as SQL literals.
 */
#include "unTEmpresaHmlgo.h"

#include "unUtilitarios.h"

using U = TUtilitarios;

TEmpresaHmlgo::TEmpresaHmlgo()
{
    TEmpresaHmlgo::Inicializar();
}

void TEmpresaHmlgo::Inicializar()
{
    // No alias is needed, because the queries built on this select read this table alone.
    Select = QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA, "
                            "NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
                            "CO_MENSAGEM, DE_MENSAGEM");
    From = QStringLiteral(" FROM SFGTBG20_EMPRESA_HMLGO");
}

void TEmpresaHmlgo::LiberarObjetos()
{
    TRegistroHmlgo::LiberarObjetos();
    Linha = 0;
    IdentificadorGuia = 0;
    Estabelecimento = 0;
    TipoInscricao = 0;
    Inscricao = 0;
    RazaoSocial.clear();
}

void TEmpresaHmlgo::CarregarCampos()
{
    TRegistroHmlgo::CarregarCampos();
    Linha = Inteiro("NU_LINHA_ARQUIVO_EMPRESA");
    IdentificadorGuia = InteiroLongo("NU_IDENTIFICADOR_GUIA");
    Estabelecimento = InteiroLongo("NU_ESTABELECIMENTO");
    TipoInscricao = Inteiro("NU_TIPO_INSCRICAO_EMPRESA");
    Inscricao = InteiroLongo("NU_INSCRICAO_EMPRESA");
    RazaoSocial = Texto("NO_RAZAO_SOCIAL");
}

bool TEmpresaHmlgo::Gravar()
{
    // Names and values are matched by position, so the two lists must change together.
    return Comando(
        Insercao("SFGTBG20_EMPRESA_HMLGO",
                 {QStringLiteral("NU_LINHA_ARQUIVO_EMPRESA"), QStringLiteral("NU_IDENTIFICADOR_GUIA"),
                  QStringLiteral("NU_ESTABELECIMENTO"), QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA"),
                  QStringLiteral("NU_INSCRICAO_EMPRESA"), QStringLiteral("NO_RAZAO_SOCIAL")},
                 {U::SqlInteiro(Linha), U::SqlInteiroLongo(IdentificadorGuia), U::SqlInteiroLongo(Estabelecimento),
                  U::SqlInteiro(TipoInscricao), U::SqlInteiroLongo(Inscricao), U::SqlTexto(RazaoSocial)}));
}

bool TEmpresaHmlgo::ListarArquivo(const QString &identificador)
{
    // Ordering by NU_LINHA_ARQUIVO_EMPRESA returns the guides as they stand in the file.
    return Selecionar(Select + From + CondicaoArquivo(identificador) +
                      QStringLiteral(" ORDER BY NU_LINHA_ARQUIVO_EMPRESA"));
}

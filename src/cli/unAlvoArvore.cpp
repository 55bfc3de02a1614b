/*
 * Turns command-line options into a named tree line and finds that line among the records of a
 * filled tree. PreencherArvore reads the payment date before filling the tree, and turns an EErro
 * into a message on the error output and false.
 */
#include "unAlvoArvore.h"

#include "unArvore.h"
#include "unComandos.h"
#include "unExcecoes.h"
#include "unNegocio.h"
#include "unUtilitarios.h"

namespace Comandos
{

bool PreencherArvore(TArvore &arvore)
{
    CarregarDataPagamento();
    try {
        return arvore.Preencher();
    } catch (const EErro &erro) {
        Erro() << erro.Mensagem() << '\n';
        return false;
    }
}

bool LerAlvoArvore(const QStringList &argumentos, const QString &opcao, TAlvoArvore &alvo)
{
    using U = TUtilitarios;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &nome = argumentos[i];
        if (nome == opcao) {
            alvo.marcado = true;
            continue;
        }
        // Every option other than the command's flag takes the next argument as its value, so an
        // option left as the last argument fails the whole parse.
        if (i + 1 >= argumentos.size())
            return false;
        // The pre-increment consumes the value, so the loop's own increment moves on to the next
        // option.
        const QString valor = argumentos[++i];
        if (nome == QLatin1String("--empresa"))
            alvo.inscricao = U::TextoParaInteiroLongo(U::ExtrairDigitos(valor));
        else if (nome == QLatin1String("--pis"))
            alvo.pis = U::TextoParaInteiroLongo(U::ExtrairDigitos(valor));
        else if (nome == QLatin1String("--admissao"))
            alvo.admissao = U::TextoParaData(valor, false);
        else
            return false;
    }
    // A PIS without an employer is refused, while an employer alone, or no option at all, is
    // accepted; for example --pis 123 alone leaves inscricao 0 and gives false.
    return alvo.pis == 0 || alvo.inscricao != 0;
}

const TRecArvore *LinhaAlvo(const TArvore &arvore, const TAlvoArvore &alvo)
{
    for (const TRecArvore &r : arvore.Registros()) {
        // With no PIS only employer lines qualify, and with one only bond lines of that PIS; an
        // empty admission date accepts the first matching bond in tree order.
        const bool linhaCerta = alvo.pis == 0 ? r.EhEmpresa() : r.EhVinculo() && r.PIS == alvo.pis;
        if (linhaCerta && r.Inscricao == alvo.inscricao &&
            (Datas::Vazia(alvo.admissao) || r.DataAdmissao == alvo.admissao))
            return &r;
    }
    Erro() << (alvo.pis == 0 ? "Empresa não encontrada na árvore.\n" : "Vínculo não encontrado na árvore.\n");
    return nullptr;
}

} // namespace Comandos

/* The floor for roots' cost: the same report from a plain C program that
 * uses nothing but printf, so that what remains of the difference is what the
 * C++ runtime adds to start-up. The arithmetic is the same as roots'. */
#include <math.h>
#include <stdio.h>

static const double tolerans = 1e-10;

static double f(double x)
{
    return ((x * x * x + x * x) - 2 * x) - 2;
}
static double fp(double x)
{
    return ((3 * x) * x + 2 * x) - 2;
}

static void line(int say, double x)
{
    printf("%d\tx = %.15f\tf(x) = %.15f\n", say, x, f(x));
}

int main(void)
{
    double x1 = -5, x2 = 5, x, x_eski, x_eeski;
    int say = 0;

    printf("\n------------- BISECTION -----------------------------------------\n\n");
    while (x2 - x1 > tolerans) {
        x = (x1 + x2) / 2;
        line(say++, x);
        if (f(x) * f(x1) < 0)
            x2 = x;
        else
            x1 = x;
    }

    printf("\n-------------- NEWTON -------------------------------------------\n");
    x = 10, x_eski = x + 1, say = 0;
    while (fabs(x_eski - x) > tolerans) {
        x_eski = x;
        x = x_eski - f(x_eski) / fp(x_eski);
        line(say++, x);
    }

    printf("\n-------------- SECANT -------------------------------------------\n");
    x = 10, x_eski = x + 1, say = 0;
    while (fabs(x_eski - x) > tolerans) {
        x_eeski = x_eski;
        x_eski = x;
        x = x_eski - (f(x_eski) * (x_eski - x_eeski)) / (f(x_eski) - f(x_eeski));
        line(say++, x);
    }

    printf("Press any key to continue . . . ");
    fflush(stdout);
    (void)getchar();
    printf("\n");
    return 1;
}

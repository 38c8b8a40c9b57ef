/* A C99 game's view of Krondel: the umbrella header and a few calls through
 * the shared library. Exits 0 when the answers are right. */
#include <Krondel.h>

#include <stdio.h>

int main(void) {
    KRVec2 a, b, sum;
    KRMtx33 rot;
    KRVec2 turned;
    KRMathInit();
    KRVec2Set(&a, 1.0f, 2.0f);
    KRVec2Set(&b, 3.0f, 4.0f);
    KRVec2Add(&sum, &a, &b);
    KRMtx33RotDeg(&rot, 90.0f);
    KRMtx33MultVec(&turned, &rot, &a);
    if (sum.x != 4.0f || sum.y != 6.0f) return 1;
    if (turned.x > -1.99f || turned.x < -2.01f) return 2;
    if (KRClamp(5.0f, 0.0f, 1.0f) != 1.0f) return 3;
    printf("consumer ok\n");
    return 0;
}

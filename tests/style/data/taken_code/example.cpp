// The program the guide takes its code from.
#include <iostream>

int main() {
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        count += i;

        std::cout << "[" << i << "]; ";
    }
    return count;
}
